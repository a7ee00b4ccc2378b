#include "posix/start_signals.h"

#include <array>
#include <csignal>

namespace heatsink {
namespace {

// At start every disposition is the default or ignored (exec resets the rest).
std::array<struct sigaction, NSIG> g_start_actions{};
std::array<bool, NSIG> g_recorded{};
sigset_t g_start_mask;
bool g_mask_recorded = false;

void SetDisposition(int signo, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signo, &action, nullptr);
}

void RestoreStart(int signo) {
  const auto i = static_cast<std::size_t>(signo);
  if (g_recorded[i]) sigaction(signo, &g_start_actions[i], nullptr);
}

}  // namespace

void RecordStartSignals() {
  for (int signo = 1; signo < NSIG; ++signo) {
    if (signo == SIGKILL || signo == SIGSTOP) continue;
    const auto i = static_cast<std::size_t>(signo);
    // The C library refuses to tell of the signals it keeps for itself.
    g_recorded[i] = sigaction(signo, nullptr, &g_start_actions[i]) == 0;
  }
  g_mask_recorded = sigprocmask(SIG_BLOCK, nullptr, &g_start_mask) == 0;
}

void UseRunningSignals() {
  SetDisposition(SIGCHLD, SIG_DFL);
  SetDisposition(SIGXFSZ, SIG_IGN);
  RestoreStart(SIGPIPE);
}

void RestoreStartSignals() {
  for (int signo = 1; signo < NSIG; ++signo) RestoreStart(signo);
  if (g_mask_recorded) sigprocmask(SIG_SETMASK, &g_start_mask, nullptr);
}

}  // namespace heatsink
