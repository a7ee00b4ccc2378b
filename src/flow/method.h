// The four calculation methods, named where the screens hand one on: A to C
// find the sink-to-ambient resistance, D the case-to-ambient resistance of
// clip-on sinks. A method's number is its key on the method menu.
#pragma once

#include <array>
#include <optional>

namespace heatsink {

enum class Method { A = 1, B, C, D };

inline constexpr std::array<Method, 4> kMethods = {Method::A, Method::B, Method::C, Method::D};

constexpr int MethodNumber(Method method) { return static_cast<int>(method); }

// The method a number stands for (a key, a screen code, a value read from a
// file); nothing for any other number.
constexpr std::optional<Method> MethodFromNumber(double number) {
  for (Method method : kMethods)
    if (number == MethodNumber(method)) return method;
  return std::nullopt;
}

}  // namespace heatsink
