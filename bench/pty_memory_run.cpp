// Drives the real binary in a pseudo-terminal of 80x25 with a long stream of
// keys that loops through the menus, forms and the interface dialog, throws
// its output away, and reads its peak and current resident memory from
// /proc after 100,000 keys and at the end.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "key_loop.h"

namespace {

using heatsink::bench::kLoop;
using heatsink::bench::kLoopStart;
using Clock = std::chrono::steady_clock;

// In kB, the unit of /proc's status file, so figures compare without conversion: 8192 passes, 8193
// does not.
constexpr long kLimitKb = 8 * 1024;

// A field stays at -1 when its line was not found, which keeps "no figure" apart from a real size.
struct Memory {
  long hwm_kb = -1;
  long rss_kb = -1;
};

// Takes a snapshot of the child while it still runs; once a process has exited, its status file
// has no Vm lines and both fields stay at -1. Both prefixes are six characters long, and atol
// skips the blanks after them and stops before "kB".
Memory ReadMemory(pid_t pid) {
  Memory memory;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) memory.hwm_kb = std::atol(line.c_str() + 6);
    if (line.rfind("VmRSS:", 0) == 0) memory.rss_kb = std::atol(line.c_str() + 6);
  }
  return memory;
}

// Holds the parent's end of the pseudo-terminal. The master must be non-blocking, since Drain
// reads until EAGAIN. The descriptors are borrowed: main closes them.
class Driver {
 public:
  Driver(int master, int slave) : master_(master), slave_(slave) {}

  // Writes keys until `count` have been sent or the deadline has passed,
  // reading (and dropping) the output.
  bool Feed(const std::string& stream, std::size_t& sent, std::size_t count,
            Clock::time_point deadline = Clock::time_point::max()) {
    // `sent` belongs to the caller, so a later call with a higher count goes on where the last one
    // stopped. Running into the deadline also returns true, so the caller has to compare `sent`
    // with what it wanted.
    while (sent < count && Clock::now() < deadline) {
      pollfd fds[1] = {{master_, POLLIN | POLLOUT, 0}};
      if (::poll(fds, 1, 1000) < 0) return false;
      // Output is taken before more keys are written: a child blocked on a full output buffer
      // would stop reading its input.
      if ((fds[0].revents & POLLIN) != 0 && !Drain()) return false;
      if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) return false;
      if ((fds[0].revents & POLLOUT) != 0) {
        // Small writes: the child reads them as type-ahead, key by key.
        const std::size_t at = sent % stream.size();
        // Stops at the end of the stream so that the next write starts over at its beginning. With
        // a stream of 1000 keys and 900 sent, at most 100 go out now.
        const std::size_t n = std::min({stream.size() - at, count - sent, std::size_t{256}});
        const ssize_t written = ::write(master_, stream.data() + at, n);
        // EAGAIN only means that the input buffer is full; the loop polls again. A short write is
        // fine, as `sent` grows by what was really taken.
        if (written < 0 && errno != EAGAIN) return false;
        if (written > 0) sent += static_cast<std::size_t>(written);
      }
    }
    return true;
  }

  // Waits until the child has read every key and gone quiet.
  bool Settle() {
    // Output restarts this clock, so even an idle child costs a little over 200 ms, and that time
    // is part of the seconds reported.
    auto quiet_since = Clock::now();
    for (;;) {
      // Input bytes queued on the slave side that the child has not read yet. This is why the
      // parent keeps the slave open.
      int waiting = 0;
      ::ioctl(slave_, FIONREAD, &waiting);
      pollfd fds[1] = {{master_, POLLIN, 0}};
      if (::poll(fds, 1, 20) < 0) return false;
      if ((fds[0].revents & POLLIN) != 0) {
        if (!Drain()) return false;
        quiet_since = Clock::now();
      } else if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
        return false;
      } else if (waiting == 0 && Clock::now() - quiet_since > std::chrono::milliseconds(200)) {
        return true;
      }
    }
  }

  unsigned long long output_bytes() const { return output_; }

 private:
  // Reads until nothing is left for now. Only EAGAIN counts as success; end of file or another
  // error returns false, which ends Feed or Settle.
  bool Drain() {
    char block[65536];
    for (;;) {
      const ssize_t n = ::read(master_, block, sizeof block);
      if (n > 0) {
        output_ += static_cast<unsigned long long>(n);
        continue;
      }
      return n < 0 && errno == EAGAIN;
    }
  }

  int master_;
  int slave_;
  unsigned long long output_ = 0;
};

double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

void Report(std::size_t keys, Memory memory, double seconds) {
  std::printf(
      "after %zu keys (%.1f s): VmHWM %ld kB (%.2f MB), VmRSS %ld kB (%.2f MB); target "
      "VmHWM <= 8 MB: %s\n",
      keys, seconds, memory.hwm_kb, Mb(memory.hwm_kb), memory.rss_kb, Mb(memory.rss_kb),
      memory.hwm_kb >= 0 && memory.hwm_kb <= kLimitKb ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr,
                 "usage: pty_memory_run HEATSINK [KEYS [SECONDS]]\n"
                 "  SECONDS: time allowed for the whole run, 0 for no limit\n");
    return 2;
  }
  const std::size_t total = argc >= 3 ? std::strtoull(argv[2], nullptr, 10) : 1000000;
  const double budget = argc == 4 ? std::strtod(argv[3], nullptr) : 0;
  // A run shorter than 100,000 keys gets its first report at its own end: with 50,000 keys the
  // second Feed has nothing left to send.
  const std::size_t checkpoint = std::min<std::size_t>(100000, total);

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("pty_memory_run: openpty");
    return 1;
  }
  const pid_t child = ::fork();
  // The order matters here: setsid makes the child a session leader without a controlling
  // terminal, and only then can TIOCSCTTY give it the slave.
  if (child == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    ::close(master);
    ::close(slave);
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(argv[1], argv[1], static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves out the exit handlers and stdio buffers copied
    // from the parent.
    _exit(127);
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

  std::string stream = kLoop;
  std::string start = kLoopStart;
  Driver driver(master, slave);
  const auto begin = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - begin).count(); };

  std::size_t sent = 0;
  bool ok = driver.Feed(start, sent, start.size());
  std::size_t loop_sent = 0;
  // The opening keys count towards the checkpoint, so the loop sends that many fewer and the total
  // comes to the checkpoint itself. Settle must follow, or the memory would be read with keys
  // still queued.
  ok = ok && driver.Feed(stream, loop_sent, checkpoint - start.size()) && driver.Settle();
  sent += loop_sent;
  if (!ok) {
    std::fprintf(stderr, "pty_memory_run: the program ended early\n");
    return 1;
  }
  const double first_seconds = elapsed();
  Report(sent, ReadMemory(child), first_seconds);

  // The rest, until the time allowed is up.
  const auto deadline = budget > 0 ? begin + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(budget))
                                   : Clock::time_point::max();
  // The deadline counts from `begin`: with 60 s allowed and 20 s used up to the first report, 40 s
  // remain. loop_sent is carried on, so the loop resumes in mid-stream rather than at its first
  // key.
  ok = driver.Feed(stream, loop_sent, total - start.size(), deadline) && driver.Settle();
  // Computed afresh, not added to, because loop_sent already includes the keys of the first part.
  sent = start.size() + loop_sent;
  if (!ok) {
    std::fprintf(stderr, "pty_memory_run: the program ended early\n");
    return 1;
  }
  if (sent < total)
    std::printf(
        "the %.0f s allowed ran out after %zu of the %zu keys asked for: the figure "
        "below is for %zu keys\n",
        budget, sent, total, sent);
  // Has to come before the SIGTERM below, while the child still has memory to report.
  const Memory end = ReadMemory(child);
  const double seconds = elapsed();
  Report(sent, end, seconds);
  std::printf("rate: %.0f keys/s through the pty; %.1f MB of output read, %.1f bytes a key\n",
              static_cast<double>(sent) / seconds, static_cast<double>(driver.output_bytes()) / 1e6,
              static_cast<double>(driver.output_bytes()) / static_cast<double>(sent));

  ::kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  // User and system time together, with whole seconds and microseconds summed apart.
  const double child_cpu =
      static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("wait4: ru_maxrss %ld kB, the program's CPU time %.1f s; exit %s %d\n",
              usage.ru_maxrss, child_cpu, WIFEXITED(status) ? "status" : "by signal",
              WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
  ::close(master);
  ::close(slave);
  // Only the final figure decides the exit status. It is a peak, so it covers the earlier part of
  // the run too; a missing figure (-1) counts as a failure.
  return end.hwm_kb >= 0 && end.hwm_kb <= kLimitKb ? 0 : 1;
}
