// selector: sizes generic plate-fin heat sinks, the companion of heatsink.
#include <cstdio>
#include <string_view>
#include <vector>

#include "selector/selector_run.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return heatsink::selector::RunSelector(args, stdout, stderr);
}
