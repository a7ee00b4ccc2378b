// Shows where a key script leads: runs the program from its start with the
// keys, prints the bytes of every frame and the last screen. For writing
// and checking the roads the benchmarks take.
#include <cstdio>
#include <string>

#include "recording_terminal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trace_road KEYS   (\\r is Enter)\n");
    return 2;
  }
  std::string keys;
  for (const char* p = argv[1]; *p != '\0'; ++p) {
    if (p[0] == '\\' && p[1] == 'r') {
      keys += '\r';
      ++p;
    } else {
      keys += *p;
    }
  }
  heatsink::bench::RecordingTerminal terminal;
  terminal.KeepFrames(true);
  const bool ended = heatsink::bench::RunFromStart(terminal, keys);
  for (const auto& frame : terminal.frames())
    std::printf("after %zu keys: %zu bytes\n", frame.keys_read, frame.bytes);
  std::printf("%s; %zu keys read of %zu\n", ended ? "program ended" : "keys ran out",
              terminal.keys_read(), keys.size());
  if (!terminal.kept().empty())
    std::fputs(terminal.kept().back().screen.DumpText().c_str(), stdout);
  return 0;
}
