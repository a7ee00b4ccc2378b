// Start-up of real binaries in a pseudo-terminal of 80x25: the time from
// fork to the last text of the first screen ("continue..." on the maker
// screen's bottom row) arriving. Several binaries take turns, run after
// run, so that other work on the machine weighs on each alike; the first
// binary is the reference the others are held to (at most 10% slower).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kAllowedSlowdown = 1.10;
constexpr const char* kLastText = "continue...";

// Microseconds to the first screen, or a negative value when it never came.
double StartOnce(const char* binary, const char* term) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto begin = Clock::now();
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    ::setenv("TERM", term, 1);
    ::unsetenv("TMUX");
    ::unsetenv("STY");
    ::execl(binary, binary, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string output;
  double micros = -1;
  for (;;) {
    pollfd fds[1] = {{master, POLLIN, 0}};
    if (::poll(fds, 1, 2000) <= 0) break;
    char block[16384];
    const ssize_t n = ::read(master, block, sizeof block);
    if (n <= 0) break;
    output.append(block, static_cast<std::size_t>(n));
    if (output.find(kLastText) != std::string::npos) {
      micros = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
      break;
    }
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return micros;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size()));
  return values[std::min(rank, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pty_start_run RUNS TERM REFERENCE-BINARY BINARY...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const char* term = argv[2];
  const int binaries = argc - 3;
  std::vector<std::vector<double>> times(static_cast<std::size_t>(binaries));
  for (int run = 0; run < runs; ++run) {
    for (int b = 0; b < binaries; ++b) {
      const double micros = StartOnce(argv[3 + b], term);
      if (micros < 0) {
        std::fprintf(stderr, "pty_start_run: %s showed no first screen\n", argv[3 + b]);
        return 1;
      }
      times[static_cast<std::size_t>(b)].push_back(micros);
    }
  }
  const double reference_median = Percentile(times[0], 0.5);
  std::printf("start-up to the first screen in a pty, TERM=%s, %d runs each\n", term, runs);
  for (int b = 0; b < binaries; ++b) {
    const std::vector<double>& t = times[static_cast<std::size_t>(b)];
    const double median = Percentile(t, 0.5);
    const double p90 = Percentile(t, 0.9);
    if (b == 0) {
      std::printf("  %-40s median %7.0f us, p90 %7.0f us (reference)\n", argv[3 + b], median, p90);
    } else {
      const double limit = reference_median * kAllowedSlowdown;
      std::printf("  %-40s median %7.0f us, p90 %7.0f us; median target <= %.0f: %s\n", argv[3 + b],
                  median, p90, limit, median <= limit ? "met" : "MISSED");
    }
  }
  return 0;
}
