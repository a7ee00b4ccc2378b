// The signal dispositions and mask the program was started with: recorded
// first, replaced by the ones it relies on, and given back to a program
// started in its place.
#pragma once

namespace heatsink {

// Records every disposition and the mask as they are now.
void RecordStartSignals();
// The dispositions the program relies on, whatever it inherited: SIGCHLD
// default (a save waits for its helper), SIGXFSZ ignored (a write past a
// file-size limit fails with EFBIG instead of killing the program mid-save),
// SIGPIPE as at start (the terminal sets its own).
void UseRunningSignals();
// Everything as RecordStartSignals found it.
void RestoreStartSignals();

}  // namespace heatsink
