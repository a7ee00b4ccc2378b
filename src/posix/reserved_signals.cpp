/*
 * Reads and sets signal actions by direct system call; where that call does not exist, the signal
 * list is empty and both accessors return false.
 */
#include "posix/reserved_signals.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace heatsink {
namespace {

// The kernel's signal set: 64 signals, whatever the library's sigset_t holds.
constexpr unsigned long kKernelSetBytes = 8;

}  // namespace

std::vector<int> ReservedSignals() {
  std::vector<int> signals;
#if defined(__linux__) && defined(SYS_rt_sigaction) && defined(SIGRTMIN)
  for (int signo = 32; signo < SIGRTMIN; ++signo) signals.push_back(signo);
#endif
  return signals;
}

bool GetKernelAction(int signo, KernelAction* action) {
#if defined(__linux__) && defined(SYS_rt_sigaction)
  // The null new action makes this a query that changes nothing.
  return ::syscall(SYS_rt_sigaction, signo, nullptr, action->bytes, kKernelSetBytes) == 0;
#else
  (void)signo;
  (void)action;
  return false;
#endif
}

bool SetKernelAction(int signo, const KernelAction& action) {
#if defined(__linux__) && defined(SYS_rt_sigaction)
  // The old action is not handed back: fetch it first if it must be restored.
  return ::syscall(SYS_rt_sigaction, signo, action.bytes, nullptr, kKernelSetBytes) == 0;
#else
  (void)signo;
  (void)action;
  return false;
#endif
}

bool IgnoresSignal(const KernelAction& action) {
  // Every Linux layout starts with the handler.
  void (*handler)(int) = nullptr;
  std::memcpy(&handler, action.bytes, sizeof handler);
  // False for a default action, even where the default is to ignore, as with SIGCHLD.
  return handler == SIG_IGN;
}

}  // namespace heatsink
