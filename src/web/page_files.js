// The web edition's saved files: one IndexedDB record per file, each save
// one transaction that the program hears of only once it has completed,
// and the Files panel that lists, uploads, downloads and deletes them. Other
// tabs of the page see every change at once. Part of the page (page.js).
const HeatsinkFiles = (() => {
  'use strict';

  const DB_NAME = 'heatsink-files';
  const FILES = 'files'; // records { name, bytes (Uint8Array), mtime (ms) }
  const STATE = 'state'; // what the store has done once (the import of older files)
  const CHANNEL = 'heatsink-files';
  // The run-time errors a failed save or load shows (the terminal edition's).
  const ERR = { illegal: 5, notFound: 53, diskFull: 61, denied: 70, access: 75 };
  // A saved file is one short line; anything far larger is not one.
  const MAX_UPLOAD = 64 * 1024;
  const SAVED_NAME = /\.(USR|SNK)$/i;

  let opened = null; // Promise of the database, or of null when there is none
  let gone = ''; // why the store is no more, once it was deleted or closed under the page
  let listed = []; // what the panel shows: { name, size, mtime }
  let pending = 0; // store writes begun and not yet completed
  let settledWaiters = [];
  let channel = null;
  let hooks = { focusScreen() {}, layout() {} };

  function status(text) {
    const s = document.getElementById('files-status');
    if (s) s.textContent = text;
  }

  // ---- the store ------------------------------------------------------
  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  // Resolves once the transaction is on disk; rejects with its error (an
  // abort without one, as a store closed under it gives, is AbortError).
  function completed(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onabort = () => reject(tx.error || new DOMException('aborted', 'AbortError'));
      tx.onerror = (e) => e.preventDefault(); // reported by onabort
    });
  }

  function lost(why) {
    gone = why;
    status(why);
    listed = [];
    showList();
  }

  function openStore() {
    if (opened) return opened;
    opened = new Promise((resolve) => {
      if (typeof indexedDB === 'undefined') {
        status('This browser keeps no files for this page: saves are refused.');
        return resolve(null);
      }
      let r;
      try {
        r = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        status('This browser keeps no files for this page: saves are refused.');
        return resolve(null);
      }
      r.onupgradeneeded = () => {
        r.result.createObjectStore(FILES, { keyPath: 'name' });
        r.result.createObjectStore(STATE);
      };
      r.onsuccess = () => {
        const db = r.result;
        // Deleted (site data cleared, another page) or replaced by a newer
        // page: what was saved is gone from here, and a save must not look
        // as if it were kept.
        db.onversionchange = () => {
          db.close();
          lost('The saved files were removed from this browser: reload the page to save again.');
        };
        db.onclose = () => lost('The browser closed the file store: reload the page to save again.');
        resolve(db);
      };
      r.onerror = (e) => {
        e.preventDefault();
        status('The file store could not be opened (' + describe(r.error) + '): saves are refused.');
        resolve(null);
      };
      r.onblocked = () => status('Another tab holds an older file store; close it to save here.');
    });
    return opened;
  }

  function describe(e) { return (e && (e.name || e.message)) || String(e); }

  // The run-time error of a failed store operation.
  function errorOf(e) {
    const name = e && e.name;
    if (name === 'QuotaExceededError') return ERR.diskFull;
    if (name === 'SecurityError' || name === 'NotAllowedError') return ERR.denied;
    return ERR.access;
  }

  async function database() {
    const db = await openStore();
    if (!db || gone) throw new DOMException(gone || 'no store', 'InvalidStateError');
    return db;
  }

  function begin() { ++pending; }
  function end() {
    if (--pending === 0) {
      const waiters = settledWaiters;
      settledWaiters = [];
      for (const w of waiters) w();
    }
  }

  // One transaction that change makes on the files; resolves once it has
  // completed, and tells the other tabs.
  async function write(change) {
    begin();
    try {
      const db = await database();
      const tx = db.transaction(FILES, 'readwrite', { durability: 'strict' });
      const done = completed(tx);
      change(tx.objectStore(FILES));
      await done;
      announce();
    } finally {
      end();
    }
  }

  const put = (records) => write((files) => { for (const r of records) files.put(r); });
  const remove = (name) => write((files) => files.delete(name));

  async function get(name) {
    const db = await database();
    return request(db.transaction(FILES, 'readonly').objectStore(FILES).get(name));
  }

  async function all() {
    const db = await database();
    return request(db.transaction(FILES, 'readonly').objectStore(FILES).getAll());
  }

  // What the program calls (web_file_store.cpp): 0 once the bytes are kept,
  // else the run-time error the terminal edition would give.
  async function save(name, bytes) {
    try {
      await put([{ name, bytes, mtime: Date.now() }]);
      return 0;
    } catch (e) {
      return errorOf(e);
    }
  }

  // { error, bytes }: the record as it is at the moment of the load.
  async function load(name, maxBytes) {
    try {
      const record = await get(name);
      if (!record) return { error: ERR.notFound };
      if (record.bytes.length > maxBytes) return { error: ERR.illegal };
      return { error: 0, bytes: record.bytes };
    } catch (e) {
      return { error: errorOf(e) };
    }
  }

  function settled() {
    return pending === 0 ? Promise.resolve() : new Promise((r) => settledWaiters.push(r));
  }

  // ---- other tabs -----------------------------------------------------
  function announce() {
    if (channel) channel.postMessage('changed');
    listFiles();
  }

  function watchOtherTabs() {
    if (typeof BroadcastChannel === 'undefined') return;
    channel = new BroadcastChannel(CHANNEL);
    channel.onmessage = () => listFiles();
  }

  // ---- files of the store the page had before ---------------------------
  // The page once kept its files in the Emscripten file system's database
  // ("/files", store FILE_DATA, keyed by path): each of them not saved anew
  // since is taken over once, and the old database is left as it was.
  const OLD_DB = '/files';

  async function oldStoreExists() {
    if (!indexedDB.databases) return true; // found out by opening it, below
    return (await indexedDB.databases()).some((d) => d.name === OLD_DB);
  }

  function openOld() {
    return new Promise((resolve) => {
      const r = indexedDB.open(OLD_DB);
      // No such database: it is not made by looking for it.
      r.onupgradeneeded = () => r.transaction.abort();
      r.onsuccess = () => resolve(r.result);
      r.onerror = (e) => { e.preventDefault(); resolve(null); };
    });
  }

  async function importOldFiles(db) {
    const state = db.transaction(STATE, 'readonly').objectStore(STATE);
    if (await request(state.get('imported'))) return;
    let records = [];
    if (await oldStoreExists()) {
      const old = await openOld();
      if (old) {
        try {
          if (old.objectStoreNames.contains('FILE_DATA')) {
            const tx = old.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
            const [keys, values] = await Promise.all([request(tx.getAllKeys()), request(tx.getAll())]);
            keys.forEach((key, i) => {
              const m = /^\/files\/([^/]+)$/.exec(String(key));
              const v = values[i];
              if (m && SAVED_NAME.test(m[1]) && v && v.contents && (v.mode & 0o170000) === 0o100000) {
                records.push({ name: m[1], bytes: new Uint8Array(v.contents),
                  mtime: new Date(v.timestamp).getTime() || Date.now() });
              }
            });
          }
        } finally {
          old.close();
        }
      }
    }
    const existing = new Set(listed.map((f) => f.name).concat(await request(
      db.transaction(FILES, 'readonly').objectStore(FILES).getAllKeys())));
    records = records.filter((r) => !existing.has(r.name));
    begin();
    try {
      const tx = db.transaction([FILES, STATE], 'readwrite', { durability: 'strict' });
      const done = completed(tx);
      for (const r of records) tx.objectStore(FILES).add(r);
      tx.objectStore(STATE).put(true, 'imported');
      await done;
    } finally {
      end();
    }
    if (records.length) announce();
  }

  // ---- the panel ------------------------------------------------------
  function isOpen() { return document.body.classList.contains('files-open'); }

  // The panel's controls take the keyboard only while it was opened by the
  // keyboard; opened by a click, every key stays the program's.
  let byKeyboard = false;
  function setKeyboardReach(on) {
    byKeyboard = on;
    for (const el of document.querySelectorAll('#files button')) el.tabIndex = on ? 0 : -1;
  }

  function hasFocus() {
    const panel = document.getElementById('files');
    return byKeyboard && !!(panel && panel.contains(document.activeElement));
  }

  function toggle(withKeyboard) {
    const open = document.body.classList.toggle('files-open');
    document.getElementById('files-button').setAttribute('aria-expanded', String(open));
    setKeyboardReach(open && withKeyboard);
    listFiles();
    hooks.layout();
    const first = document.querySelector('#files button');
    if (open && withKeyboard && first) first.focus();
    else hooks.focusScreen();
  }

  function button(text, label, action) {
    const b = document.createElement('button');
    b.textContent = text;
    b.setAttribute('aria-label', label);
    b.tabIndex = byKeyboard ? 0 : -1;
    b.addEventListener('click', async () => {
      if (!byKeyboard) hooks.focusScreen();
      await action();
    });
    return b;
  }

  // What the panel's rows show now: they are made again only when it
  // changes, so that a row being clicked (or holding the focus) stays.
  let shownList = null;

  function showList() {
    const body = document.getElementById('file-list');
    if (!body) return;
    const shows = JSON.stringify(listed) + byKeyboard;
    if (shows === shownList) return;
    shownList = shows;
    body.textContent = '';
    for (const f of listed) {
      const tr = document.createElement('tr');
      tr.dataset.name = f.name;
      const name = document.createElement('td');
      name.textContent = f.name;
      const size = document.createElement('td');
      size.className = 'size';
      size.textContent = f.size + ' B';
      const date = document.createElement('td');
      date.textContent = new Date(f.mtime).toLocaleString();
      const actions = document.createElement('td');
      actions.append(button('Download', 'Download ' + f.name, () => download(f.name)),
        button('Delete', 'Delete ' + f.name, () => confirmRemove(f.name)));
      tr.append(name, size, date, actions);
      body.append(tr);
    }
    if (!listed.length) body.innerHTML = '<tr><td class="note">No saved files yet.</td></tr>';
  }

  let listing = null;
  let listAgain = false;
  async function listFiles() {
    if (listing) { listAgain = true; return listing; }
    listing = (async () => {
      do {
        listAgain = false;
        try {
          const records = await all();
          listed = records.filter((r) => SAVED_NAME.test(r.name))
            .map((r) => ({ name: r.name, size: r.bytes.length, mtime: r.mtime }))
            .sort((a, b) => a.name.localeCompare(b.name));
        } catch (e) {
          listed = [];
        }
        showList();
      } while (listAgain);
    })();
    try { await listing; } finally { listing = null; }
  }

  // A name the browser keeps as it is: one that is only dots and the
  // extension gets a readable one, and a long one is shortened (a browser
  // refuses a download whose name and its temporary suffix pass 255 bytes).
  function downloadName(name) {
    const m = /^(.*?)(\.[^.]*)?$/.exec(name);
    let base = m[1];
    const extension = m[2] || '';
    if (/^\.*$/.test(base)) base = 'unnamed' + base.replace(/\./g, '_');
    const limit = 200 - extension.length;
    while (new TextEncoder().encode(base).length > limit) base = Array.from(base).slice(0, -1).join('');
    return base + extension;
  }

  async function download(name) {
    let record;
    try { record = await get(name); } catch (e) { record = null; }
    if (!record) { status(name + ': no longer kept.'); listFiles(); return; }
    const url = URL.createObjectURL(new Blob([record.bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = downloadName(name);
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  async function confirmRemove(name) {
    if (!window.confirm('Delete ' + name + '?')) return;
    try {
      await remove(name);
      status('Deleted ' + name + '.');
    } catch (e) {
      status(name + ': could not be deleted (' + describe(e) + ').');
    }
  }

  // Takes files into the store: each refusal is listed, and a file that
  // would replace a kept one of the same name is asked about first.
  async function upload(fileList) {
    const taken = [];
    const refused = [];
    const names = new Set(listed.map((f) => f.name));
    for (const file of fileList) {
      const base = file.name.replace(/^.*[\\/]/, '');
      const m = /^([^/\0]+)\.usr$/i.exec(base);
      if (!m || m[1].startsWith('.')) { refused.push(base + ': only .USR files are taken.'); continue; }
      if (file.size > MAX_UPLOAD) { refused.push(base + ': too large for a saved calculation.'); continue; }
      // The program names its files NAME.USR; the extension is made to match.
      const name = m[1] + '.USR';
      if ((names.has(name) || taken.includes(name)) && !window.confirm('Replace ' + name + '?')) {
        refused.push(base + ': not taken, ' + name + ' kept as it was.');
        continue;
      }
      try {
        await put([{ name, bytes: new Uint8Array(await file.arrayBuffer()), mtime: Date.now() }]);
        if (!taken.includes(name)) taken.push(name);
      } catch (e) {
        refused.push(base + ': could not be stored (' + describe(e) + ').');
      }
    }
    const lines = [];
    if (taken.length) lines.push('Added ' + taken.join(', ') + '.');
    status(lines.concat(refused).join('\n'));
  }

  function setUp(pageHooks) {
    hooks = Object.assign(hooks, pageHooks);
    document.getElementById('files-button').addEventListener('click', () => toggle(false));
    const picker = document.getElementById('upload');
    document.getElementById('upload-button').addEventListener('click', () => picker.click());
    picker.addEventListener('change', async () => {
      await upload(picker.files);
      picker.value = '';
      if (!byKeyboard) hooks.focusScreen();
    });
    document.getElementById('files').addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      toggle(false);
    });
    const stop = (e) => { e.preventDefault(); e.stopPropagation(); };
    window.addEventListener('dragover', (e) => { stop(e); document.body.classList.add('dragging'); });
    window.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
    window.addEventListener('drop', (e) => {
      stop(e);
      document.body.classList.remove('dragging');
      if (e.dataTransfer && e.dataTransfer.files.length) upload(e.dataTransfer.files);
      hooks.focusScreen();
    });
    watchOtherTabs();
    openStore().then((db) => {
      if (!db) return;
      listFiles();
      importOldFiles(db).catch((e) => status('Files of an older page could not be taken over (' + describe(e) + ').'));
    });
  }

  return {
    setUp, toggle, isOpen, hasFocus, settled, save, load,
    // For the tests: the panel's list, and whether every write has completed.
    list: () => listed.map((f) => ({ name: f.name, size: f.size })),
    synced: () => pending === 0 && !listing,
    downloadName,
  };
})();
