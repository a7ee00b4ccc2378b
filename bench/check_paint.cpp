// Plays painted byte streams on the model terminal and checks that after
// every frame it shows the frame's cells: the glyph and the background of
// every cell, and for a non-blank one the foreground and blink too.
//
// The model is told what the terminal named by --term=TERM does: whether it
// erases in the current background (terminfo's bce) and how many colours it
// has (with 8, bold brightens). A stream whose file name ends in "ncurses"
// is ncurses's own and may use any painter's sequences (scrolling regions,
// inserted and deleted lines, the automatic wrap inside the window); every
// other stream is FramePainter's and may use only the sequences it sends.
//
// Usage: check_paint --term=TERM FRAMES STREAM...
// A stream file holds one painted frame after another, each as its length
// in bytes on a line of its own, then the bytes.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "frame_file.h"
#include "support/model_terminal.h"

// Last: terminfo's names are macros.
#include <term.h>

namespace {

using heatsink::ModelTerminal;
using heatsink::ModelWindow;
using heatsink::PainterDialect;

// The frames of a stream file; nothing when it cannot be read whole.
std::optional<std::vector<std::string>> ReadStream(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> frames;
  for (std::size_t at = 0; at < data.size();) {
    const std::size_t line_end = data.find('\n', at);
    if (line_end == std::string::npos) return std::nullopt;
    const std::size_t length = std::stoul(data.substr(at, line_end - at));
    if (line_end + 1 + length > data.size()) return std::nullopt;
    frames.push_back(data.substr(line_end + 1, length));
    at = line_end + 1 + length;
  }
  return frames;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Where the stream first shows a frame wrongly; empty when it never does.
std::string FirstFault(const std::vector<heatsink::bench::KeptFrame>& frames,
                       const std::vector<std::string>& stream, ModelWindow window) {
  if (stream.size() != frames.size())
    return std::to_string(stream.size()) + " frames painted of " + std::to_string(frames.size());
  ModelTerminal terminal(window);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const std::string where = "frame " + std::to_string(k + 1) + ": ";
    if (!terminal.Play(stream[k])) return where + terminal.fault();
    if (std::string wrong = terminal.Mismatch(frames[k].screen); !wrong.empty())
      return where + wrong;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string term = "xterm-256color";
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--term=", 0) == 0) {
      term = arg.substr(7);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() < 2) {
    std::fprintf(stderr, "usage: check_paint --term=TERM FRAMES STREAM...\n");
    return 2;
  }
  int error = 0;
  if (setupterm(term.c_str(), -1, &error) != 0) {  // 0: OK
    std::fprintf(stderr, "check_paint: no terminal description for %s\n", term.c_str());
    return 2;
  }
  ModelWindow window;
  window.bce = tigetflag("bce") > 0;
  window.colours = std::max(tigetnum("colors"), 8);

  std::string read_error;
  const std::vector<heatsink::bench::KeptFrame> frames =
      heatsink::bench::ReadFrameFile(paths[0], &read_error);
  if (frames.empty()) {
    std::fprintf(stderr, "check_paint: %s\n",
                 read_error.empty() ? "no frames" : read_error.c_str());
    return 2;
  }
  int failed = 0;
  for (std::size_t i = 1; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    window.dialect =
        EndsWith(path, "ncurses") ? PainterDialect::kAnyPainter : PainterDialect::kFramePainter;
    const std::optional<std::vector<std::string>> stream = ReadStream(path);
    const std::string fault = stream ? FirstFault(frames, *stream, window) : "cannot be read";
    std::printf(
        "TERM=%s (bce %s) %s: %s\n", term.c_str(), window.bce ? "yes" : "no", path.c_str(),
        fault.empty()
            ? ("every frame shown right (" + std::to_string(frames.size()) + " frames)").c_str()
            : fault.c_str());
    failed += fault.empty() ? 0 : 1;
  }
  return failed == 0 ? 0 : 1;
}
