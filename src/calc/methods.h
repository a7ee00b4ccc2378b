// The four calculation methods. A to C find the sink-to-ambient resistance
// and share one form of file, result menu and clear; D finds the
// case-to-ambient resistance of clip-on sinks. A method's number (its key on
// the method menu, CalcState's Method, the first value of a saved file) and
// its letter ("method A") both come from here.
#pragma once

#include <array>
#include <optional>

#include "flow/next_screen.h"

namespace heatsink {

enum class Method { A = 1, B, C, D };

inline constexpr std::array<Method, 4> kMethods = {Method::A, Method::B, Method::C, Method::D};

constexpr int MethodNumber(Method method) { return static_cast<int>(method); }
// The number as CalcState and saved files hold it.
constexpr float MethodValue(Method method) { return static_cast<float>(MethodNumber(method)); }
constexpr char MethodLetter(Method method) {
  return static_cast<char>('A' + MethodNumber(method) - MethodNumber(Method::A));
}

// The method a number stands for (a key, a screen argument, a value read
// from a file); nothing for any other number.
constexpr std::optional<Method> MethodFromNumber(double number) {
  for (Method method : kMethods)
    if (number == MethodNumber(method)) return method;
  return std::nullopt;
}

// A screen that works for one method.
inline Next Go(ScreenId id, Method method) { return Go(id, MethodNumber(method)); }

}  // namespace heatsink
