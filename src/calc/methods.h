// The four calculation methods as the calculations hold them. A to C find
// the sink-to-ambient resistance and share one form of file, result menu and
// clear; D finds the case-to-ambient resistance of clip-on sinks. A method's
// number (its key, CalcState's Method, the first value of a saved file) and
// its letter ("method A") both come from here and from flow/method.h.
#pragma once

#include "flow/method.h"

namespace heatsink {

// The number as CalcState and saved files hold it.
constexpr float MethodValue(Method method) { return static_cast<float>(MethodNumber(method)); }
constexpr char MethodLetter(Method method) {
  return static_cast<char>('A' + MethodNumber(method) - MethodNumber(Method::A));
}

}  // namespace heatsink
