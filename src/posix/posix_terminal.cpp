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
#include <vector>

#include "posix/reserved_signals.h"
#include "posix/terminfo_caps.h"

namespace heatsink {
namespace {

constexpr std::string_view kTooSmallNotice =
    "\x1b[0m\x1b[?25l\x1b[H\x1b[2JPlease enlarge the window to at least 80x25";

// Where the shell goes on after the final screen. On a terminal exactly 25
// rows high row 25 itself (the line feed would scroll the banner away);
// on a taller one the row below the 80x25 area.
constexpr std::string_view kOnRow25 = "\x1b[25;1H";
constexpr std::string_view kBelowScreen = "\x1b[25;1H\r\n";
// Cancels a sequence that a cut-short write may have left open.
constexpr std::string_view kCancelSequence = "\x18";
// On the way out by a signal, how long a terminal that takes no output
// (stopped by Ctrl+S, a stalled link) is given to take the reset bytes.
constexpr int kResetWaitMs = 100;

// What each signal means to the program. Signals whose default action ends
// the process all end it through a restored terminal.
enum class SignalRole {
  kEnd,    // recorded; the main loop restores the terminal and ends
  kCrash,  // a fault: restored at once in the handler, then re-raised
  kResize,
  kStop,
  kContinue,
  kIgnore,  // SIGPIPE: a closed terminal shows as EPIPE from write
};

struct HandledSignal {
  int signo;
  SignalRole role;
};

std::vector<HandledSignal> HandledSignals() {
  std::vector<HandledSignal> signals = {
      {SIGTERM, SignalRole::kEnd},    {SIGHUP, SignalRole::kEnd},
      {SIGINT, SignalRole::kEnd},     {SIGQUIT, SignalRole::kEnd},
      {SIGUSR1, SignalRole::kEnd},    {SIGUSR2, SignalRole::kEnd},
      {SIGALRM, SignalRole::kEnd},    {SIGVTALRM, SignalRole::kEnd},
      {SIGPROF, SignalRole::kEnd},    {SIGXCPU, SignalRole::kEnd},
      {SIGSEGV, SignalRole::kCrash},  {SIGABRT, SignalRole::kCrash},
      {SIGBUS, SignalRole::kCrash},   {SIGFPE, SignalRole::kCrash},
      {SIGILL, SignalRole::kCrash},   {SIGTRAP, SignalRole::kCrash},
      {SIGSYS, SignalRole::kCrash},   {SIGWINCH, SignalRole::kResize},
      {SIGTSTP, SignalRole::kStop},   {SIGCONT, SignalRole::kContinue},
      {SIGPIPE, SignalRole::kIgnore},
  };
#ifdef __linux__
  // Linux ends a process by default on these too (elsewhere they are ignored).
  signals.insert(
      signals.end(),
      {{SIGPWR, SignalRole::kEnd}, {SIGSTKFLT, SignalRole::kEnd}, {SIGIO, SignalRole::kEnd}});
#endif
  // So do the real-time signals.
#ifdef SIGRTMIN
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo)
    signals.push_back({signo, SignalRole::kEnd});
#endif
  return signals;
}

// What the signal handlers share with the terminal.
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_emergency_armed = 0;
volatile std::sig_atomic_t g_exactly_25_rows = 0;
int g_wake_write = -1;
int g_tty_in = -1;
int g_tty_out = -1;
termios g_tty_saved{};
// Plain buffers, so nothing frees them while the crash handlers may read
// them: the reset bytes for a taller terminal and for one of 25 rows.
struct EmergencyBytes {
  std::array<char, 128> bytes{};
  std::size_t length = 0;
};
std::array<EmergencyBytes, 2> g_emergency{};
bool g_open = false;
std::array<struct sigaction, NSIG> g_previous_actions{};
std::array<bool, NSIG> g_installed{};
// The signals the C library keeps, set through the kernel's call.
std::array<KernelAction, NSIG> g_previous_kernel_actions{};
std::array<bool, NSIG> g_installed_by_kernel{};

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

// Async-signal-safe: the terminal as it was found and the reset bytes,
// written without waiting (the output may be blocked).
void EmergencyRestore() {
  if (!g_emergency_armed) return;
  if (tcsetattr(g_tty_in, TCSANOW, &g_tty_saved) != 0) {
    // The terminal is gone; there is nothing left to restore.
  }
  const EmergencyBytes& reset = g_emergency[g_exactly_25_rows ? 1 : 0];
  if (write(g_tty_out, reset.bytes.data(), reset.length) < 0) {
    // Nothing more can be done here.
  }
}

// Puts the terminal back so the crash report (and the shell afterwards) can
// be read, then dies of the same signal.
void OnCrash(int signo) {
  EmergencyRestore();
  raise(signo);  // SA_RESETHAND made the default action current again
}

// Stopped from outside (the keyboard's Ctrl+Z is an ordinary key here): the
// shell gets its terminal back while the program sleeps.
void OnStop(int) {
  const int saved_errno = errno;
  EmergencyRestore();
  raise(SIGSTOP);
  errno = saved_errno;
}

// Back from a stop: the main loop puts raw mode back and repaints.
void OnContinue(int) {
  g_continued = 1;
  Wake();
}

bool IgnoredAtStart(int signo) {
  struct sigaction current {};
  return sigaction(signo, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

struct sigaction ActionFor(SignalRole role) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  switch (role) {
    // No SA_RESTART: a write blocked on a stuck terminal must give way.
    case SignalRole::kEnd: action.sa_handler = OnEndSignal; break;
    case SignalRole::kCrash:
      action.sa_handler = OnCrash;
      action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
      break;
    case SignalRole::kResize:
      action.sa_handler = OnResize;
      action.sa_flags = SA_RESTART;
      break;
    case SignalRole::kStop:
      action.sa_handler = OnStop;
      action.sa_flags = SA_RESTART;
      break;
    case SignalRole::kContinue:
      action.sa_handler = OnContinue;
      action.sa_flags = SA_RESTART;
      break;
    case SignalRole::kIgnore: action.sa_handler = SIG_IGN; break;
  }
  return action;
}

// The signals the C library refuses to set get the very action it made for
// SIGTERM (the handler, its flags, its return path), through the kernel.
void InstallReservedHandlers() {
  KernelAction end_action;
  if (!g_installed[SIGTERM] || !GetKernelAction(SIGTERM, &end_action)) return;
  for (const int signo : ReservedSignals()) {
    const auto i = static_cast<std::size_t>(signo);
    if (!GetKernelAction(signo, &g_previous_kernel_actions[i])) continue;
    if (IgnoresSignal(g_previous_kernel_actions[i])) continue;
    g_installed_by_kernel[i] = SetKernelAction(signo, end_action);
  }
}

void InstallHandlers() {
  for (const HandledSignal& s : HandledSignals()) {
    // A signal ignored by whoever started us (nohup, a background job)
    // stays ignored: it ends nothing.
    if (s.role == SignalRole::kEnd && IgnoredAtStart(s.signo)) continue;
    const struct sigaction action = ActionFor(s.role);
    const auto i = static_cast<std::size_t>(s.signo);
    g_installed[i] = sigaction(s.signo, &action, &g_previous_actions[i]) == 0;
  }
  InstallReservedHandlers();
}

void RestoreHandlers() {
  for (std::size_t signo = 0; signo < g_installed.size(); ++signo) {
    if (g_installed[signo]) sigaction(static_cast<int>(signo), &g_previous_actions[signo], nullptr);
    if (g_installed_by_kernel[signo])
      SetKernelAction(static_cast<int>(signo), g_previous_kernel_actions[signo]);
    g_installed[signo] = false;
    g_installed_by_kernel[signo] = false;
  }
}

std::string SignalName(int signo) {
  const char* name = strsignal(signo);
  return "signal " + std::to_string(signo) +
         (name != nullptr ? std::string(" (") + name + ")" : "");
}

Failure MakeWakePipe(int fds[2]) {
  if (pipe(fds) != 0) return std::string("cannot set up the terminal: ") + std::strerror(errno);
  for (int i = 0; i < 2; ++i) {
    fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK);
    fcntl(fds[i], F_SETFD, FD_CLOEXEC);
  }
  return std::nullopt;
}

void DrainWakePipe(int fd) {
  char buffer[64];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

bool EventPending() { return g_end_signal != 0 || g_resized != 0 || g_continued != 0; }

int MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
}

// The steps of opening, each with its reason when it fails.
Failure CheckTerminals(int in_fd, int out_fd) {
  const char* not_terminal = !isatty(in_fd)    ? "standard input"
                             : !isatty(out_fd) ? "standard output"
                                               : nullptr;
  if (not_terminal != nullptr)
    return std::string(not_terminal) + " is not a terminal, and the screen needs one";
  if (g_open) return std::string("the terminal is already in use");
  return std::nullopt;
}

Failure ReadSettings(int in_fd, termios* saved) {
  if (tcgetattr(in_fd, saved) == 0) return std::nullopt;
  return std::string("cannot read the terminal settings: ") + std::strerror(errno);
}

CursorDialect DialectOf(const char* term) {
  return term != nullptr && std::strncmp(term, "linux", 5) == 0 ? CursorDialect::kLinuxConsole
                                                                : CursorDialect::kDecscusr;
}

// Keys arrive byte by byte and unechoed; Ctrl+C, Ctrl+S, Ctrl+Z and CR are
// keys like any other. Output processing is off, so the terminal receives
// exactly the bytes the painter counted (no CR added before each LF).
termios RawModeOf(const termios& saved) {
  termios raw = saved;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// TCSANOW: keys typed meanwhile are kept, and giving the terminal up never
// waits for output to drain.
bool SetMode(int fd, const termios& mode) {
  int result;
  do {
    result = tcsetattr(fd, TCSANOW, &mode);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// A descriptor of its own for the terminal, so writes can be made without
// blocking and the shell's descriptor keeps its flags; out_fd when none.
// The descriptor's own link in /proc opens it without the name being looked
// up first (three calls fewer at start-up); ttyname where /proc is missing.
int OpenWriter(int out_fd) {
  constexpr int kFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  const std::string link = "/proc/self/fd/" + std::to_string(out_fd);
  int fd = open(link.c_str(), kFlags);
  if (fd < 0) {
    const char* name = ttyname(out_fd);
    fd = name != nullptr ? open(name, kFlags) : -1;
  }
  return fd >= 0 ? fd : out_fd;
}

void SetEmergencyBytes(EmergencyBytes& into, CursorDialect dialect, std::string_view reset_more,
                       std::string_view place) {
  std::string bytes(kCancelSequence);
  bytes += reset_more;
  bytes += ResetSequence(dialect);
  bytes += place;
  into.length = bytes.copy(into.bytes.data(), into.bytes.size());
}

// The character set the terminal takes and sends: the locale's, except in
// tmux, which takes only UTF-8 from the programs in its panes (a byte that
// is no UTF-8 is dropped, and the row shifts) and shows each client the
// glyphs in that client's own set.
LocaleCharset TerminalCharset() {
  if (std::getenv("TMUX") != nullptr && std::getenv("STY") == nullptr) return CharsetNamed("UTF-8");
  return ReadLocaleCharset();
}

}  // namespace

PosixTerminal::Opened PosixTerminal::Open() { return OpenOn(STDIN_FILENO, STDOUT_FILENO); }

PosixTerminal::Opened PosixTerminal::OpenOn(int in_fd, int out_fd) {
  termios saved{};
  int wake[2];
  if (Failure failed = CheckTerminals(in_fd, out_fd)) return {nullptr, *failed};
  if (Failure failed = ReadSettings(in_fd, &saved)) return {nullptr, *failed};
  if (Failure failed = MakeWakePipe(wake)) return {nullptr, *failed};
  std::unique_ptr<PosixTerminal> terminal(
      new PosixTerminal(in_fd, out_fd, saved, wake, DialectOf(std::getenv("TERM"))));
  if (Failure failed = terminal->TakeOver()) return {nullptr, *failed};
  return {std::move(terminal), {}};
}

PosixTerminal::PosixTerminal(int in_fd, int out_fd, const termios& saved, const int wake[2],
                             CursorDialect dialect)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      write_fd_(OpenWriter(out_fd)),
      saved_(saved),
      raw_(RawModeOf(saved)),
      wake_read_(wake[0]),
      wake_write_(wake[1]),
      dialect_(dialect),
      charset_(TerminalCharset()),
      painter_(dialect, ReadTerminalCapsFromEnvironment()) {
  // Outside UTF-8 the glyphs go in the locale's own set, the terminal's
  // line drawing and ASCII stand-ins.
  if (!charset_.utf8)
    painter_.SetGlyphs(GlyphSet(charset_.glyphs, ReadTerminalCapsFromEnvironment().line_drawing));
}

PosixTerminal::~PosixTerminal() {
  Restore();
  close(wake_read_);
  close(wake_write_);
  if (write_fd_ != out_fd_) close(write_fd_);
}

Failure PosixTerminal::TakeOver() {
  g_end_signal = 0;
  g_resized = 0;
  g_continued = 0;
  g_wake_write = wake_write_;
  g_tty_in = in_fd_;
  g_tty_out = write_fd_;
  g_tty_saved = saved_;
  const std::string reset_more =
      std::string(painter_.LineDrawingExit()) + std::string(painter_.CursorColourReset());
  SetEmergencyBytes(g_emergency[0], dialect_, reset_more, kBelowScreen);
  SetEmergencyBytes(g_emergency[1], dialect_, reset_more, kOnRow25);
  g_open = true;
  InstallHandlers();
  if (!SetMode(in_fd_, raw_)) {
    std::string reason =
        std::string("cannot set the terminal to raw mode: ") + std::strerror(errno);
    RestoreHandlers();
    g_open = false;
    return reason;
  }
  // A terminal driver may take only part of a mode: the painter writes
  // line ends for the output processing really in force.
  termios now{};
  painter_.SetRawOutput(tcgetattr(out_fd_, &now) == 0 && (now.c_oflag & OPOST) == 0);
  g_emergency_armed = 1;
  restored_ = false;
  output_cut_ = false;
  painter_.Invalidate();
  CheckSize();
  return std::nullopt;
}

Failure PosixTerminal::TakeBack() {
  if (!restored_) return std::nullopt;
  if (g_open) return std::string("the terminal is already in use");
  notice_shown_ = false;
  return TakeOver();
}

int PosixTerminal::EndingSignal() const { return g_end_signal; }

std::string PosixTerminal::PlaceCursor(CursorPlace place) const {
  if (place == CursorPlace::kAtCursor && frame_) {
    const int col = std::min(frame_->Col(), Screen::kCols);
    return "\x1b[" + std::to_string(frame_->Row()) + ";" + std::to_string(col) + "H";
  }
  if (!painter_.HasPainted() && !notice_shown_) return {};
  return std::string(exactly_25_rows_ ? kOnRow25 : kBelowScreen);
}

bool PosixTerminal::Restore(CursorPlace place) {
  if (restored_) return true;
  restored_ = true;
  std::string out(output_cut_ ? kCancelSequence : "");
  out += painter_.LineDrawingExit();
  out += painter_.CursorColourReset();
  out += ResetSequence(dialect_);
  out += PlaceCursor(place);
  if (g_end_signal != 0) {
    WriteWithin(out, kResetWaitMs);
  } else {
    Write(out);
  }
  g_emergency_armed = 0;
  const bool settings_back = SetMode(in_fd_, saved_);
  RestoreHandlers();
  g_wake_write = -1;
  g_open = false;
  return settings_back;
}

void PosixTerminal::Write(std::string_view bytes) {
  while (!bytes.empty() && !output_broken_) {
    if (g_end_signal != 0) break;  // the program is ending; don't hang here
    const ssize_t n = write(write_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // The terminal cannot take more: wait until it can, or a signal comes.
      std::array<pollfd, 2> fds = {{{write_fd_, POLLOUT, 0}, {wake_read_, POLLIN, 0}}};
      if (poll(fds.data(), fds.size(), -1) > 0 && fds[1].revents != 0) DrainWakePipe(wake_read_);
    } else {
      // EPIPE, EIO: the terminal is gone; the next read ends the program.
      output_broken_ = true;
    }
  }
  if (!bytes.empty()) output_cut_ = true;
}

void PosixTerminal::WriteWithin(std::string_view bytes, int milliseconds) {
  const auto start = std::chrono::steady_clock::now();
  while (!bytes.empty()) {
    const ssize_t n = write(write_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int left = milliseconds - MillisecondsSince(start);
    if (n == 0 || errno != EAGAIN || left <= 0) return;
    pollfd writable{write_fd_, POLLOUT, 0};
    poll(&writable, 1, left);
  }
}

void PosixTerminal::CheckSize() {
  winsize size{};
  const bool known = ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  // A terminal that reports no size gets the benefit of the doubt.
  too_small_ = known && (size.ws_col < Screen::kCols || size.ws_row < Screen::kRows);
  exactly_25_rows_ = known && size.ws_row == Screen::kRows;
  g_exactly_25_rows = exactly_25_rows_ ? 1 : 0;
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
    throw TerminalEnded{128 + signo, "ended by " + SignalName(signo), signo};
  if (output_broken_) throw TerminalEnded{1, "the terminal was closed"};
  if (g_continued) {
    g_continued = 0;
    if (!SetMode(in_fd_, raw_)) throw TerminalEnded{1, "the terminal settings could not be set"};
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
    decoder_.Feed(charset_.TypedAsUtf8(std::string_view(buffer, static_cast<std::size_t>(n))));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of input, or EIO from a hung-up terminal: no more keys will come.
    input_ended_ = true;
    decoder_.TimePassed(KeyDecoder::kEscapeTimeoutMs);
  }
}

void PosixTerminal::WaitForInput(int timeout_ms) {
  // A signal that came while a write drained the wake-up pipe is seen here.
  if (EventPending()) return;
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

void PosixTerminal::DropKeysWhilePaused() {
  if (!too_small_) return;
  while (decoder_.Next()) {
  }
}

Key PosixTerminal::ReadKey() {
  for (;;) {
    ActOnEvents();
    DropKeysWhilePaused();
    if (auto key = decoder_.Next()) return *key;
    if (input_ended_) throw TerminalEnded{1, "end of input"};
    WaitForInput(decoder_.MsUntilTimeout().value_or(-1));
  }
}

std::optional<Key> PosixTerminal::PollKey() {
  ActOnEvents();
  DropKeysWhilePaused();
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
  ActOnEvents();
  DropKeysWhilePaused();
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
    if (EventPending()) continue;
    pollfd wake{wake_read_, POLLIN, 0};
    if (poll(&wake, 1, left) > 0) DrainWakePipe(wake_read_);
  }
}

void EndBySignal(int signo) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signo, &default_action, nullptr);
  for (const int reserved : ReservedSignals())
    if (reserved == signo) SetKernelAction(signo, KernelAction{});
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signo);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  kill(getpid(), signo);  // raise() refuses the signals the C library keeps
  _exit(128 + signo);     // a default action that does not end the process
}

}  // namespace heatsink
