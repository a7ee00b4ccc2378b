// The benchmark program's own options, taken from the command line before
// Google Benchmark sees it.
#pragma once

#include <string>

namespace heatsink::bench {

struct BenchOptions {
  std::string frame_file;  // --frames=PATH: where the session's frames go
};

BenchOptions& Options();

}  // namespace heatsink::bench
