/*
 * Runs PosixTerminal on real pseudo-terminals and checks the keys it decodes, the bytes it paints,
 * its answer to window sizes and signals, and the settings it gives back. The fixture owns one
 * Pty: a test types and resizes on the master side, the terminal works on the slave side, and what
 * it paints gathers in `output` until the test clears it. A terminal has to be open before a test
 * types or raises an ending signal, because raw mode makes single bytes readable and the installed
 * handlers keep the signal from ending the test program. Where a process has to die, a forked
 * child does it and the parent judges its wait status.
 */
#include "posix/posix_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace heatsink {
namespace {

// A pseudo-terminal: the program side (slave) is what PosixTerminal gets,
// the test types into and reads from the master side.
class Pty {
 public:
  // On failure one of the descriptors stays at -1, which ok() reports. O_NOCTTY keeps the pty from
  // becoming the controlling terminal of the test process.
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    // A non-blocking master means no read here can hang; all waiting is left to poll() and its
    // timeout.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int slave() const { return slave_; }

  // Needs an open terminal in raw mode: in canonical mode the slave becomes readable only at the
  // end of a line, so the poll for a lone "q" would time out. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Wait until the bytes are readable on the program side.
    pollfd in{slave_, POLLIN, 0};
    ASSERT_EQ(poll(&in, 1, 1000), 1);
  }
  // Setting the size raises no SIGWINCH here, since the pty is not this process's controlling
  // terminal. A test that changes the size of an open terminal raises the signal itself.
  void SetSize(unsigned short cols, unsigned short rows) {
    winsize size{};
    size.ws_col = cols;
    size.ws_row = rows;
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  // Hangs up the slave side as well. The descriptor is set to -1, so the destructor may call this
  // again after a test has done so.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  // Reads what the program wrote until it holds `needle` (or a second passed).
  bool OutputHas(std::string_view needle, int timeout_ms = 1000) {
    // The deadline is fixed once, so output that trickles in cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (output.find(needle) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd out{master_, POLLIN, 0};
      // The time left is tested first because a negative timeout would make poll() wait without
      // end.
      if (left.count() <= 0 || poll(&out, 1, static_cast<int>(left.count())) != 1) return false;
      char buffer[8192];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      // A hang-up or a read error ends the search as a failure; bytes read earlier remain in
      // `output`.
      if (n <= 0) return false;
      output.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  // Everything the program has written so far.
  std::string AllOutput() {
    // Searches for a text that never comes, so that OutputHas goes on collecting until its 100 ms
    // are over.
    OutputHas("\x01never written\x01", 100);
    return output;
  }

  // Grows over the whole test, and OutputHas searches it from the start. Clear it before checking
  // for something that was already painted once.
  std::string output;

 private:
  int master_ = -1;
  int slave_ = -1;
};

class PosixTerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok()) << std::strerror(errno);
    // The expected sequences are those for xterm, so the result must not depend on the terminal
    // the tests are started from.
    setenv("TERM", "xterm-256color", 1);
  }
  // Uses the slave for both input and output. EXPECT stands here because ASSERT cannot be used in
  // a function that returns a value; on failure the caller gets a null pointer. Some tests open
  // several terminals in turn on the same pty, which works because the slave stays open until the
  // Pty goes.
  std::unique_ptr<PosixTerminal> OpenPty() {
    PosixTerminal::Opened opened = PosixTerminal::OpenOn(pty_.slave(), pty_.slave());
    EXPECT_NE(opened.terminal, nullptr) << opened.error;
    return std::move(opened.terminal);
  }
  Pty pty_;
};

TEST_F(PosixTerminalTest, RefusesWhatIsNotATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Only one side is wrong in each call, so the message has to name the right one.
  PosixTerminal::Opened opened = PosixTerminal::OpenOn(fds[0], pty_.slave());
  EXPECT_EQ(opened.terminal, nullptr);
  EXPECT_NE(opened.error.find("standard input is not a terminal"), std::string::npos)
      << opened.error;
  opened = PosixTerminal::OpenOn(pty_.slave(), fds[1]);
  EXPECT_EQ(opened.terminal, nullptr);
  EXPECT_NE(opened.error.find("standard output is not a terminal"), std::string::npos)
      << opened.error;
  close(fds[0]);
  close(fds[1]);
}

TEST_F(PosixTerminalTest, RawModeIsUndoneExactlyByRestore) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &before), 0);
  auto terminal = OpenPty();
  termios raw{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &raw), 0);
  // Without ICANON bytes arrive without waiting for a line end, and without ISIG Ctrl+C arrives as
  // byte 3 instead of raising SIGINT.
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  // ICRNL would turn the CR of Enter into LF, and IXON would swallow Ctrl+S and Ctrl+Q.
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);

  terminal->Present(Screen(), CursorShape::Underline);
  terminal->Restore();
  termios after{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &after), 0);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
  // In order: attributes off, default cursor shape, cursor shown, cursor to row 25, column 1.
  EXPECT_TRUE(pty_.OutputHas("\x1b[0m\x1b[0 q\x1b[?25h\x1b[25;1H\r"));

  // A second Restore (the destructor's) sends nothing more.
  pty_.output.clear();
  terminal->Restore();
  terminal.reset();
  EXPECT_FALSE(pty_.OutputHas("\x1b", 50));
}

TEST_F(PosixTerminalTest, TypedBytesArriveAsKeysInOrder) {
  auto terminal = OpenPty();
  // In turn: the sequence for Ctrl+Left, x, Enter, Ctrl+C, DEL for Backspace, and the two UTF-8
  // bytes of é. These two make one key, 130, the code page 437 code of é.
  pty_.Type("\x1b[1;5Dx\r\x03\x7f\xc3\xa9");
  const std::vector<Key> expected = {
      Key::Named(KeyKind::CtrlLeft), Key::Char('x'), Key::Char(kEnter), Key::Char(kCtrlC),
      Key::Char(kBackspace),         Key::Char(130)};
  for (const Key& key : expected) EXPECT_EQ(terminal->ReadKey(), key);

  // A lone Escape is a key once its timeout has passed.
  pty_.Type("\x1b");
  EXPECT_EQ(terminal->ReadKey(), Key::Char(kEscape));
  pty_.Type("\x1b");
  // One PollKey has to deliver the Escape; it may not report "no key" while the decoder still
  // hopes for the rest of a sequence.
  EXPECT_EQ(terminal->PollKey(), Key::Char(kEscape));

  EXPECT_FALSE(terminal->PollKey().has_value());
  pty_.Type("q");
  EXPECT_EQ(terminal->PollKey(), Key::Char('q'));
}

TEST_F(PosixTerminalTest, DiscardTypeAheadDropsWaitingKeys) {
  auto terminal = OpenPty();
  pty_.Type("abc");
  // Reading one key first may leave "bc" in the terminal object's own buffer rather than in the
  // kernel's; the discard has to empty both.
  EXPECT_EQ(terminal->ReadKey(), Key::Char('a'));
  terminal->DiscardTypeAhead();
  pty_.Type("z");
  EXPECT_EQ(terminal->ReadKey(), Key::Char('z'));
}

TEST_F(PosixTerminalTest, SignalsEndWaitsWithTheirExitStatus) {
  struct Case {
    int signo;
    std::function<void(PosixTerminal&)> wait;
    int status;
  };
  // The status is 128 plus the signal number, as shells report it: SIGTERM is 15, giving 143,
  // SIGHUP is 1, giving 129, and SIGINT is 2, giving 130.
  const std::vector<Case> cases = {
      {SIGTERM, [](PosixTerminal& t) { t.ReadKey(); }, 143},
      {SIGHUP, [](PosixTerminal& t) { t.Pause(5000); }, 129},
      {SIGINT, [](PosixTerminal& t) { t.ReadKey(); }, 130},
  };
  for (const Case& c : cases) {
    auto terminal = OpenPty();
    const auto start = std::chrono::steady_clock::now();
    std::thread sender([&c] {
      // The delay lets the wait begin first, so the signal has to interrupt it. kill() addresses
      // the whole process, so the handler may run on either thread and must wake the wait in both
      // cases.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      kill(getpid(), c.signo);
    });
    // Stays 0 if the wait returns without throwing, which then fails the comparison below.
    int status = 0;
    try {
      c.wait(*terminal);
    } catch (const TerminalEnded& ended) {
      status = ended.exit_status;
    }
    sender.join();
    EXPECT_EQ(status, c.status);
    // Shows that the 5000 ms pause was cut short and did not simply run out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
}

TEST_F(PosixTerminalTest, ClosedTerminalEndsTheRead) {
  auto terminal = OpenPty();
  pty_.CloseMaster();
  const auto start = std::chrono::steady_clock::now();
  try {
    terminal->ReadKey();
    ADD_FAILURE() << "ReadKey returned";
  } catch (const TerminalEnded& ended) {
    // A hang-up of the pty has no signal behind it here, so the status is a plain 1 and not 128
    // plus a number.
    EXPECT_EQ(ended.exit_status, 1);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // Nothing can be written any more; presenting and restoring must not hang.
  terminal->Present(Screen(), CursorShape::Hidden);
  terminal->Restore();
}

TEST_F(PosixTerminalTest, SmallWindowShowsANoticeUntilEnlarged) {
  // Set before the terminal opens, so the first Present already finds the window too small.
  pty_.SetSize(60, 20);
  auto terminal = OpenPty();
  Screen screen;
  screen.PutText("HELLO", Attr{15, 1, false});
  terminal->Present(screen, CursorShape::Hidden);
  EXPECT_TRUE(pty_.OutputHas("Please enlarge the window to at least 80x25"));
  // The notice has arrived by now, so the painted text would have shown up in `output` had it been
  // sent.
  EXPECT_EQ(pty_.output.find("HELLO"), std::string::npos);

  pty_.output.clear();
  pty_.SetSize(100, 30);
  raise(SIGWINCH);
  pty_.Type("k");
  // No Present comes between the resize and this check: ReadKey itself has to repaint the screen
  // last presented.
  EXPECT_EQ(terminal->ReadKey(), Key::Char('k'));
  EXPECT_TRUE(pty_.OutputHas("HELLO"));
  EXPECT_NE(pty_.output.find("\x1b[2J"), std::string::npos);
}

TEST_F(PosixTerminalTest, KeysTypedWhileTooSmallAreDroppedAndTheScreenComesBackWhole) {
  // One row short of 25 is enough to bring up the notice, although the width fits.
  pty_.SetSize(80, 24);
  auto terminal = OpenPty();
  Screen screen;
  screen.PutText("HELLO", Attr{15, 1, false});
  terminal->Present(screen, CursorShape::Hidden);
  ASSERT_TRUE(pty_.OutputHas("80x25"));
  // Nothing acts unseen, Ctrl+C included.
  pty_.Type("  X\x03\r");
  EXPECT_FALSE(terminal->PollKey().has_value());
  // Polled twice so that a dropped key cannot turn up one call later.
  EXPECT_FALSE(terminal->PollKey().has_value());

  pty_.output.clear();
  // Exactly 80x25 counts as large enough.
  pty_.SetSize(80, 25);
  raise(SIGWINCH);
  pty_.Type("k");
  EXPECT_EQ(terminal->ReadKey(), Key::Char('k'));
  EXPECT_TRUE(pty_.OutputHas("HELLO"));
  // Painted afresh: the whole 80x25 window erased (ED from the top-left
  // corner, or all of it), not a difference against what the notice left.
  const std::string& out = pty_.output;
  const size_t home = out.find("\x1b[H");
  ASSERT_NE(home, std::string::npos) << out;
  EXPECT_TRUE(out.find("\x1b[J", home) != std::string::npos ||
              out.find("\x1b[2J") != std::string::npos)
      << out;
}

TEST_F(PosixTerminalTest, CursorIsLeftWhereTheShellLosesNothing) {
  struct Case {
    unsigned short rows;
    CursorPlace place;
    const char* ends_with;
  };
  const std::vector<Case> cases = {
      // Exactly 25 rows: row 25 itself; a line feed would scroll row 1 away.
      {25, CursorPlace::kBelowScreen, "\x1b[?25h\x1b[25;1H"},
      {30, CursorPlace::kBelowScreen, "\x1b[?25h\x1b[25;1H\r\n"},
      // A program started in our place goes on at the model's cursor.
      {25, CursorPlace::kAtCursor, "\x1b[?25h\x1b[24;1H"},
  };
  for (const Case& c : cases) {
    pty_.SetSize(80, c.rows);
    auto terminal = OpenPty();
    Screen screen;
    screen.MoveTo(24, 1);
    // The cursor is hidden here, so the sequence that shows it again must come from Restore.
    terminal->Present(screen, CursorShape::Hidden);
    ASSERT_TRUE(terminal->Restore(c.place));
    const std::string out = pty_.AllOutput();
    pty_.output.clear();
    // Compares only the last bytes. For an expected end of 13 bytes and 500 bytes of output the
    // tail starts at 487; if the output is shorter than the expected end, it starts at 0 instead
    // of wrapping below zero.
    const std::string tail =
        out.substr(out.size() - std::min(out.size(), std::strlen(c.ends_with)));
    EXPECT_EQ(tail, c.ends_with) << c.rows;
  }
}

// The terminal receives the painter's bytes as they are: no CR is added to
// an LF (a bare LF moves straight down), and the output processing found
// is given back.
TEST_F(PosixTerminalTest, OutputArrivesAsThePainterWroteIt) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &before), 0);
  ASSERT_NE(before.c_oflag & ONLCR, 0u) << "a new pty adds CR to LF";
  auto terminal = OpenPty();
  termios running{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &running), 0);
  // With OPOST off no output processing happens at all, so ONLCR has no effect whatever its own
  // bit says.
  EXPECT_EQ(running.c_oflag & OPOST, 0u);
  Screen screen;
  screen.PutText("A", Attr{7, 0, false});
  terminal->Present(screen, CursorShape::Hidden);
  pty_.AllOutput();
  // Drops the full first painting, so that only the difference between the two screens is left to
  // compare.
  pty_.output.clear();
  screen.Set(1, 5, Cell{'B', Attr{7, 0, false}});
  screen.Set(2, 5, Cell{'C', Attr{7, 0, false}});
  terminal->Present(screen, CursorShape::Hidden);
  // B goes to row 1, column 5, and leaves the cursor in column 6. LF moves straight down to row 2,
  // column 6, backspace goes to column 5, and C lands there. With a CR added to the LF, C would
  // end up in column 1.
  EXPECT_EQ(pty_.AllOutput(), "\x1b[1;5HB\n\bC");
  ASSERT_TRUE(terminal->Restore());
  termios given_back{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &given_back), 0);
  EXPECT_EQ(given_back.c_oflag, before.c_oflag);
}

TEST_F(PosixTerminalTest, TakeBackAfterRestoreRunsAsBefore) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &before), 0);
  auto terminal = OpenPty();
  Screen screen;
  screen.PutText("HELLO", Attr{15, 1, false});
  terminal->Present(screen, CursorShape::Hidden);
  ASSERT_TRUE(terminal->Restore(CursorPlace::kAtCursor));
  termios given_back{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &given_back), 0);
  EXPECT_EQ(given_back.c_lflag, before.c_lflag);

  pty_.AllOutput();
  pty_.output.clear();
  // A Failure that tests true carries the error text.
  const Failure failed = terminal->TakeBack();
  ASSERT_FALSE(failed) << *failed;
  termios raw{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  // The whole screen again, not only what changed.
  terminal->Present(screen, CursorShape::Hidden);
  EXPECT_TRUE(pty_.OutputHas("HELLO"));
  EXPECT_NE(pty_.output.find("\x1b[2J"), std::string::npos);
  // The signals are handled again.
  raise(SIGTERM);
  EXPECT_THROW(terminal->ReadKey(), TerminalEnded);
}

// Every signal whose default action ends the process is turned into an
// orderly end, and given back to its default action afterwards.
TEST_F(PosixTerminalTest, EveryEndingSignalEndsTheWaitAndIsGivenBack) {
  std::vector<int> signals = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,  SIGUSR2,
                              SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGRTMIN, SIGRTMAX};
#ifdef __linux__
  signals.insert(signals.end(), {SIGPWR, SIGIO, SIGSTKFLT});
#endif
  for (int signo : signals) {
    SCOPED_TRACE(signo);
    auto terminal = OpenPty();
    // raise() returns after the handler has run, so this covers a signal that arrives between two
    // waits; the timed test above covers one that arrives during a wait.
    raise(signo);
    try {
      terminal->ReadKey();
      ADD_FAILURE() << "ReadKey returned";
    } catch (const TerminalEnded& ended) {
      EXPECT_EQ(ended.signal, signo);
      EXPECT_EQ(ended.exit_status, 128 + signo);
    }
    // Destroying the terminal without an explicit Restore must give the handlers back as well.
    terminal.reset();
    struct sigaction after {};
    ASSERT_EQ(sigaction(signo, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
  }
}

TEST_F(PosixTerminalTest, SignalIgnoredAtStartStaysIgnored) {
  // A parent can start a program with a signal ignored, as nohup does with SIGHUP, and that choice
  // has to survive.
  signal(SIGUSR1, SIG_IGN);
  auto terminal = OpenPty();
  raise(SIGUSR1);
  EXPECT_FALSE(terminal->PollKey().has_value());
  terminal.reset();
  // signal() returns the previous setting, so this one call checks it and also resets SIGUSR1 for
  // the tests that follow.
  EXPECT_EQ(signal(SIGUSR1, SIG_DFL), SIG_IGN);
}

TEST_F(PosixTerminalTest, EndingSignalActsAtOnceWhileOutputIsBlocked) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &before), 0);
  pty_.SetSize(80, 25);
  auto terminal = OpenPty();
  // Nobody reads the other side: the terminal's buffer fills and stays full.
  std::atomic<int> frames{0};
  std::atomic<bool> stuck{false};
  // A plain variable is enough: it is read after join(), which orders the sender's write before
  // the read.
  std::chrono::steady_clock::time_point sent;
  std::thread sender([&] {
    int seen = -1;
    // Once 150 ms pass without a new frame, Present is taken to be blocked. Starting `seen` at -1
    // forces at least one such interval.
    while (frames.load() != seen) {
      seen = frames.load();
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    stuck = true;
    sent = std::chrono::steady_clock::now();
    kill(getpid(), SIGTERM);
  });
  int signo = 0;
  try {
    for (int i = 0;; ++i) {
      // Colours and letter change from frame to frame, so each Present has many cells to send and
      // the buffer fills quickly.
      Screen screen;
      screen.Clear(
          Attr{static_cast<std::uint8_t>(i % 16), static_cast<std::uint8_t>(i % 8), false});
      screen.PutText(std::string(1500, static_cast<char>('A' + i % 26)), Attr{15, 1, false});
      terminal->Present(screen, CursorShape::Hidden);
      frames = i + 1;
      // Nothing but TerminalEnded leaves this loop, thrown either by the blocked Present or by
      // this poll.
      terminal->PollKey();
    }
  } catch (const TerminalEnded& ended) {
    signo = ended.signal;
  }
  // Taken before the join, so the time spent joining the thread is not counted.
  const auto acted = std::chrono::steady_clock::now();
  sender.join();
  EXPECT_TRUE(stuck);
  EXPECT_EQ(signo, SIGTERM);
  EXPECT_LT(acted - sent, std::chrono::milliseconds(100));
  // Giving the terminal up waits for the output 100 ms at most.
  EXPECT_TRUE(terminal->Restore());
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(200));
  termios after{};
  ASSERT_EQ(tcgetattr(pty_.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

// Where the painter gave the cursor the PC's colour (xterm) and drew lines
// with the terminal's line-drawing set (LANG=C), every way out gives the
// cursor its colour back (OSC 112) and leaves the set: the restore, and the
// emergency restore of a crash.
TEST_F(PosixTerminalTest, RestoresGiveTheCursorColourBackAndLeaveTheLineSet) {
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "crash" : "restore");
    // The crash has to end a process, and the environment changes must not reach later tests, so
    // both ways out run in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The deliberate crash should leave no core file behind.
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C", 1);
      // Run inside tmux or screen, the child would inherit these variables; without them the bytes
      // are the same everywhere.
      unsetenv("TMUX");
      unsetenv("STY");
      auto terminal = OpenPty();
      // _exit leaves without running the test framework's own shutdown a second time in the child.
      // Status 3 tells a failed setup apart from a clean end.
      if (!terminal) _exit(3);
      Screen screen;
      screen.PutText("\xc4\xc4", Attr{14, 1, false});  // ── in yellow
      screen.MoveTo(1, 1);
      terminal->Present(screen, CursorShape::Underline);
      if (crash) raise(SIGSEGV);
      terminal->Restore();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The crash must still end the child by SIGSEGV after the emergency restore, so that its
    // parent sees a crash and not an ordinary exit.
    EXPECT_EQ(crash ? WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV
                    : WIFEXITED(status) && WEXITSTATUS(status) == 0,
              true)
        << status;
    // The parent holds both ends of the pty open, so what the child wrote can still be read after
    // its death.
    const std::string out = pty_.AllOutput();
    pty_.output.clear();
    // ESC ( 0 selects the line-drawing set, in which q is a horizontal line; the two q are the two
    // cells painted.
    const std::size_t painted = out.find("\x1b(0qq");
    const std::size_t coloured = out.find("\x1b]12;#ffff55\a");
    ASSERT_NE(painted, std::string::npos) << out;
    ASSERT_NE(coloured, std::string::npos) << out;
    // Searches behind the later of the two, so a reset sent before the painting does not count.
    const std::string after = out.substr(std::max(painted, coloured));
    EXPECT_NE(after.find("\x1b(B"), std::string::npos) << after;
    EXPECT_NE(after.find("\x1b]112\a"), std::string::npos) << after;
  }
}

TEST(EndBySignalTest, EndsTheProcessByTheSignalsDefaultAction) {
  for (int signo : {SIGUSR2, SIGTERM}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(signo, SIG_IGN);  // whatever the handler was, the default action ends it
      EndBySignal(signo);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a real death by signal from an exit with status 128 plus its number.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signo);
  }
}

}  // namespace
}  // namespace heatsink
