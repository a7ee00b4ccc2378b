// The signals the C library keeps for its threads (Linux's 32 and 33, below
// SIGRTMIN): its sigaction refuses them, yet by default they end the
// process, so the terminal's handlers reach them through the kernel's call.
#pragma once

#include <vector>

namespace heatsink {

// One signal's action as the kernel keeps it, held whole and unread: the
// action the library made for another signal is copied as it is.
struct KernelAction {
  alignas(8) unsigned char bytes[64] = {};  // zeros: the default action
};

// The signals below SIGRTMIN the library does not let a program set; none
// where there are no such signals.
std::vector<int> ReservedSignals();

bool GetKernelAction(int signo, KernelAction* action);
bool SetKernelAction(int signo, const KernelAction& action);
// Whether the action ignores the signal.
bool IgnoresSignal(const KernelAction& action);

}  // namespace heatsink
