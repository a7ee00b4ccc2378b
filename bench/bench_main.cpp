// Runs the in-process benchmarks in a scratch directory (the session saves a
// file) and ends with the table of figures and targets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_options.h"
#include "figures.h"

namespace heatsink::bench {

// A function-local static is built on the first call, so main and the benchmarks share one object
// whatever the order of static initialisation across source files.
BenchOptions& Options() {
  static BenchOptions options;
  return options;
}

}  // namespace heatsink::bench

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--frames=", 0) == 0) {
      // Made absolute before the chdir below, or a relative path would land in the scratch
      // directory and be deleted with it.
      heatsink::bench::Options().frame_file = std::filesystem::absolute(arg.substr(9)).string();
    } else {
      args.push_back(argv[i]);
    }
  }
  char scratch[] = "/tmp/heatsink-bench-XXXXXX";
  // mkdtemp replaces the X's in place, so the array must be writable; it then holds the name that
  // remove_all needs.
  if (::mkdtemp(scratch) == nullptr || ::chdir(scratch) != 0) {
    std::perror("heatsink bench: scratch directory");
    return 1;
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Missed targets are only printed; the exit status stays 0.
  const int missed = heatsink::bench::PrintFigures();
  std::printf("%d target(s) missed\n", missed);
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return 0;
}
