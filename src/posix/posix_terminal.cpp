#include "posix/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "posix/terminfo_caps.h"

namespace heatsink {
namespace {

constexpr std::string_view kTooSmallNotice =
    "\x1b[0m\x1b[?25l\x1b[H\x1b[2JPlease enlarge the window to at least 80x25";

// To a fresh line below the 80x25 area, for whatever the shell prints next.
constexpr std::string_view kBelowScreen = "\x1b[25;1H\r\n";

// What the signal handlers share with the terminal. The previous actions
// are kept in the order of kHandledSignals.
constexpr std::array<int, 11> kHandledSignals = {SIGTERM, SIGHUP,   SIGINT,  SIGSEGV,
                                                 SIGABRT, SIGBUS,   SIGFPE,  SIGWINCH,
                                                 SIGPIPE, SIGTSTP,  SIGCONT};
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_emergency_armed = 0;
int g_wake_write = -1;
int g_tty_in = -1;
int g_tty_out = -1;
termios g_tty_saved{};
// A plain buffer, so nothing frees it while the crash handlers may read it.
std::array<char, 64> g_emergency_bytes{};
std::size_t g_emergency_length = 0;
bool g_open = false;
std::array<struct sigaction, kHandledSignals.size()> g_previous_actions{};

void Wake() {
  const int saved_errno = errno;
  const char byte = 0;
  if (write(g_wake_write, &byte, 1) < 0) {
    // A full pipe already holds a wake-up.
  }
  errno = saved_errno;
}

void OnEndSignal(int signo) {
  if (g_end_signal == 0) g_end_signal = signo;
  Wake();
}

void OnResize(int) {
  g_resized = 1;
  Wake();
}

// Async-signal-safe: puts the terminal back so the crash report (and the
// shell afterwards) can be read, then dies of the same signal.
void OnCrash(int signo) {
  if (g_emergency_armed) {
    tcsetattr(g_tty_in, TCSANOW, &g_tty_saved);
    if (write(g_tty_out, g_emergency_bytes.data(), g_emergency_length) < 0) {
      // Nothing more can be done while crashing.
    }
  }
  raise(signo);  // SA_RESETHAND made the default action current again
}

// Stopped from outside (the keyboard's Ctrl+Z is an ordinary key here): the
// shell gets its terminal back while the program sleeps.
void OnStop(int) {
  const int saved_errno = errno;
  if (g_emergency_armed) {
    tcsetattr(g_tty_in, TCSANOW, &g_tty_saved);
    if (write(g_tty_out, g_emergency_bytes.data(), g_emergency_length) < 0) {
      // The terminal may be gone; the stop goes on regardless.
    }
  }
  raise(SIGSTOP);
  errno = saved_errno;
}

// Back from a stop: the main loop puts raw mode back and repaints.
void OnContinue(int) {
  g_continued = 1;
  Wake();
}

void InstallHandlers() {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    const int signo = kHandledSignals[i];
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (signo == SIGPIPE) {
      // A closed terminal then shows as EPIPE from write.
      action.sa_handler = SIG_IGN;
    } else if (signo == SIGWINCH) {
      action.sa_handler = OnResize;
      action.sa_flags = SA_RESTART;
    } else if (signo == SIGTSTP) {
      action.sa_handler = OnStop;
      action.sa_flags = SA_RESTART;
    } else if (signo == SIGCONT) {
      action.sa_handler = OnContinue;
      action.sa_flags = SA_RESTART;
    } else if (signo == SIGTERM || signo == SIGHUP || signo == SIGINT) {
      action.sa_handler = OnEndSignal;
      action.sa_flags = SA_RESTART;
    } else {
      action.sa_handler = OnCrash;
      action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    }
    sigaction(signo, &action, &g_previous_actions[i]);
  }
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i)
    sigaction(kHandledSignals[i], &g_previous_actions[i], nullptr);
}

const char* SignalName(int signo) {
  switch (signo) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
  }
}

bool MakeWakePipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK);
    fcntl(fds[i], F_SETFD, FD_CLOEXEC);
  }
  return true;
}

void DrainWakePipe(int fd) {
  char buffer[64];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

int MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
}

}  // namespace

std::unique_ptr<PosixTerminal> PosixTerminal::Open(std::string* error) {
  return OpenOn(STDIN_FILENO, STDOUT_FILENO, error);
}

std::unique_ptr<PosixTerminal> PosixTerminal::OpenOn(int in_fd, int out_fd, std::string* error) {
  const char* not_terminal = !isatty(in_fd)    ? "standard input"
                             : !isatty(out_fd) ? "standard output"
                                               : nullptr;
  if (not_terminal != nullptr) {
    *error =
        std::string("heatsink needs a terminal, but its ") + not_terminal + " is not a terminal";
    return nullptr;
  }
  if (g_open) {
    *error = "the terminal is already in use";
    return nullptr;
  }
  termios saved{};
  if (tcgetattr(in_fd, &saved) != 0) {
    *error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return nullptr;
  }
  int wake[2];
  if (!MakeWakePipe(wake)) {
    *error = std::string("cannot set up the terminal: ") + std::strerror(errno);
    return nullptr;
  }

  const char* term = std::getenv("TERM");
  const CursorDialect dialect = term != nullptr && std::strncmp(term, "linux", 5) == 0
                                    ? CursorDialect::kLinuxConsole
                                    : CursorDialect::kDecscusr;
  g_end_signal = 0;
  g_resized = 0;
  g_continued = 0;
  g_wake_write = wake[1];
  g_tty_in = in_fd;
  g_tty_out = out_fd;
  g_tty_saved = saved;
  std::string emergency(ResetSequence(dialect));
  emergency += kBelowScreen;
  g_emergency_length = emergency.copy(g_emergency_bytes.data(), g_emergency_bytes.size());
  g_open = true;
  InstallHandlers();

  // Keys arrive byte by byte and unechoed; Ctrl+C, Ctrl+S, Ctrl+Z and CR are
  // keys like any other. Output processing stays as it was.
  termios raw = saved;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW keeps the keys typed while the program was starting.
  tcsetattr(in_fd, TCSANOW, &raw);
  g_emergency_armed = 1;

  std::unique_ptr<PosixTerminal> terminal(
      new PosixTerminal(in_fd, out_fd, saved, wake[0], dialect));
  terminal->raw_ = raw;
  terminal->CheckSize();
  return terminal;
}

PosixTerminal::PosixTerminal(int in_fd, int out_fd, const termios& saved, int wake_read,
                             CursorDialect dialect)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      saved_(saved),
      wake_read_(wake_read),
      dialect_(dialect),
      painter_(dialect, ReadTerminalCapsFromEnvironment()) {}

PosixTerminal::~PosixTerminal() { Restore(); }

void PosixTerminal::Restore() {
  if (restored_) return;
  restored_ = true;
  std::string out(ResetSequence(dialect_));
  // The final screen stays; the shell prompt comes on the row below it.
  if (painter_.HasPainted() || notice_shown_) out += kBelowScreen;
  Write(out);
  g_emergency_armed = 0;
  tcsetattr(in_fd_, TCSANOW, &saved_);
  RestoreHandlers();
  close(g_wake_write);
  close(wake_read_);
  g_wake_write = -1;
  g_open = false;
}

void PosixTerminal::Write(std::string_view bytes) {
  while (!bytes.empty() && !output_broken_) {
    const ssize_t n = write(out_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      if (g_end_signal != 0) return;  // the program is ending; don't hang here
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{out_fd_, POLLOUT, 0};
      poll(&out, 1, -1);
    } else {
      // EPIPE, EIO: the terminal is gone; the next read ends the program.
      output_broken_ = true;
    }
  }
}

void PosixTerminal::CheckSize() {
  winsize size{};
  // A terminal that reports no size gets the benefit of the doubt.
  too_small_ = ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
               (size.ws_col < Screen::kCols || size.ws_row < Screen::kRows);
  if (!too_small_) notice_shown_ = false;
  painter_.SetWindowSize(size.ws_col, size.ws_row);
  // A resized window may have lost or moved what it showed.
  painter_.Invalidate();
}

void PosixTerminal::Repaint() {
  if (too_small_) {
    Write(kTooSmallNotice);
    notice_shown_ = true;
    painter_.Invalidate();
  } else if (frame_) {
    Write(painter_.Paint(*frame_, cursor_));
  }
}

void PosixTerminal::Present(const Screen& screen, CursorShape cursor) {
  if (restored_) return;
  frame_ = screen;
  cursor_ = cursor;
  if (g_resized) {
    g_resized = 0;
    CheckSize();
  }
  if (too_small_) {
    if (!notice_shown_) Repaint();
    return;
  }
  Write(painter_.Paint(screen, cursor));
}

void PosixTerminal::ActOnEvents() {
  if (const int signo = g_end_signal; signo != 0)
    throw TerminalEnded{128 + signo, std::string("ended by ") + SignalName(signo)};
  if (output_broken_) throw TerminalEnded{1, "the terminal was closed"};
  if (g_continued) {
    g_continued = 0;
    tcsetattr(in_fd_, TCSANOW, &raw_);
    CheckSize();
    Repaint();
  }
  if (g_resized) {
    g_resized = 0;
    CheckSize();
    Repaint();
  }
}

void PosixTerminal::ReadInput() {
  char buffer[4096];
  const ssize_t n = read(in_fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of input, or EIO from a hung-up terminal: no more keys will come.
    input_ended_ = true;
    decoder_.TimePassed(KeyDecoder::kEscapeTimeoutMs);
  }
}

void PosixTerminal::WaitForInput(int timeout_ms) {
  const auto start = std::chrono::steady_clock::now();
  std::array<pollfd, 2> fds = {{{in_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}}};
  const int ready = poll(fds.data(), fds.size(), timeout_ms);
  const int elapsed = MillisecondsSince(start);
  if (ready < 0) {
    if (errno != EINTR) input_ended_ = true;
    return;
  }
  if (fds[1].revents != 0) DrainWakePipe(wake_read_);
  // On a timeout, the whole wait passed even if the clock says a bit less.
  decoder_.TimePassed(ready == 0 ? std::max(elapsed, timeout_ms) : elapsed);
  if (fds[0].revents != 0) ReadInput();
}

Key PosixTerminal::ReadKey() {
  for (;;) {
    ActOnEvents();
    if (auto key = decoder_.Next()) return *key;
    if (input_ended_) throw TerminalEnded{1, "end of input"};
    WaitForInput(decoder_.MsUntilTimeout().value_or(-1));
  }
}

std::optional<Key> PosixTerminal::PollKey() {
  ActOnEvents();
  if (auto key = decoder_.Next()) return key;
  if (input_ended_) throw TerminalEnded{1, "end of input"};
  WaitForInput(0);
  // A lone Escape is a key only once its timeout has passed.
  while (!decoder_.HasKey() && !input_ended_) {
    const std::optional<int> wait = decoder_.MsUntilTimeout();
    if (!wait) break;
    ActOnEvents();
    WaitForInput(*wait);
  }
  if (auto key = decoder_.Next()) return key;
  if (input_ended_) throw TerminalEnded{1, "end of input"};
  return std::nullopt;
}

void PosixTerminal::DiscardTypeAhead() {
  tcflush(in_fd_, TCIFLUSH);
  decoder_.Clear();
}

void PosixTerminal::Bell() { Write("\a"); }

void PosixTerminal::Pause(int milliseconds) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    ActOnEvents();
    const int left = milliseconds - MillisecondsSince(start);
    if (left <= 0) return;
    pollfd wake{wake_read_, POLLIN, 0};
    if (poll(&wake, 1, left) > 0) DrainWakePipe(wake_read_);
  }
}

}  // namespace heatsink
