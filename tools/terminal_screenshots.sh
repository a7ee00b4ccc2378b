#!/bin/sh
# The README's pair of screenshots: form A with its result in an xterm whose
# locale is ISO-8859-1 and in one whose locale is UTF-8, each on its own
# Xvfb display, taken with xwd. The keys reach the program through a small
# relay (a pty of its own inside the xterm). Usage:
# terminal_screenshots.sh HEATSINK OUTDIR (needs what
# ./tools/ensure-tools.sh --screenshots installs).
set -eu
binary=$(realpath "$1")
out=$(realpath "$2")
work=$(mktemp -d)
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
localedef -i en_US -f ISO-8859-1 "$work/en_US.ISO-8859-1" 2>/dev/null || true
cat > "$work/relay.py" <<'PY'
# Runs the program on a pty of its own, 80x25, types the keys, and passes
# what it writes to this terminal unchanged.
import fcntl, os, pty, struct, sys, termios, time, tty
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1]])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
tty.setraw(sys.stdout.fileno())
end = time.time() + 4
keys = sys.argv[2].encode("latin-1").decode("unicode_escape").encode("latin-1")
while time.time() < end:
    if keys and time.time() > end - 3.5:
        os.write(fd, keys[:1])
        keys = keys[1:]
    try:
        import select
        if select.select([fd], [], [], 0.05)[0]:
            os.write(sys.stdout.fileno(), os.read(fd, 65536))
    except OSError:
        break
time.sleep(30)
PY
shot() {  # display, locale, xterm's UTF-8 switch, file name
  Xvfb ":$1" -screen 0 800x500x24 -wr -nolisten tcp >/dev/null 2>&1 &
  pids="$pids $!"
  sleep 1
  DISPLAY=":$1" LOCPATH="$work" LC_ALL="$2" LANG="$2" \
    xterm "$3" -geometry 80x25+0+0 -bg black -fg grey -xrm 'XTerm*allowBoldFonts: false' \
    -e python3 "$work/relay.py" "$binary" '  1n 1n125\r25\r10\r1.5\r.5\r' >/dev/null 2>&1 &
  pids="$pids $!"
  sleep 4
  xwd -display ":$1" -root -silent > "$work/$4.xwd"
  python3 - "$work/$4.xwd" "$out/$4.png" <<'PY'
# XWD (32 bits a pixel, as Xvfb's 24-bit screen gives it) to PNG, cut to
# the xterm window at the top-left corner (the root window around it is
# white, -wr).
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, width, height = h[0], h[4], h[5]
bits_per_pixel, bytes_per_line, ncolors = h[11], h[12], h[19]
pixels = data[header_size + 12 * ncolors:]
assert bits_per_pixel == 32, bits_per_pixel
def pixel(x, y):
    v = struct.unpack("<I", pixels[y * bytes_per_line + 4 * x:][:4])[0]
    return bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
root = pixel(width - 1, height - 1)
w = max(x for x in range(width) if pixel(x, 2) != root) + 1
hh = max(y for y in range(height) if pixel(2, y) != root) + 1
raw = b"".join(b"\0" + b"".join(pixel(x, y) for x in range(w)) for y in range(hh))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, hh, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
}
shot 91 en_US.ISO-8859-1 +u8 xterm-latin1
shot 92 C.UTF-8 -u8 xterm-utf8
