// Reading lines out of a configuration file held in memory, so that only the reader's own work
// is measured: short CONVERT-like lines and long comment lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "files/line_byte_scan.h"
#include "files/line_reader.h"
#include "testing/memory_file_system.h"

namespace zambro {
namespace {

// About 8 MB of lines of `line_length` bytes each, CR LF ended.
std::string lines_of(std::size_t line_length) {
  std::string line(line_length, 'x');
  line.replace(0, std::min<std::size_t>(line_length, 20), "CONVERT=1234,5678 ; ", 0,
               std::min<std::size_t>(line_length, 20));
  line += "\r\n";
  std::string text;
  const std::size_t count = (8u << 20) / line.size();
  text.reserve(count * line.size());
  for (std::size_t i = 0; i < count; ++i) text += line;
  return text;
}

void BM_ReadLine(benchmark::State& state) {
  const std::string text = lines_of(static_cast<std::size_t>(state.range(0)));
  MemoryFileSystem files;
  files.add_file("rnet.cfg", text);
  long lines = 0;
  std::string line;  // reused, as the comparison reads its configuration file
  for (auto _ : state) {
    LineReader reader(files.open_for_reading("rnet.cfg"));
    while (!reader.at_end()) {
      reader.read_line(line);
      benchmark::DoNotOptimize(line.data());
      ++lines;
    }
  }
  state.SetItemsProcessed(lines);
  state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_ReadLine)->Arg(24)->Arg(200)->Arg(30000)->Unit(benchmark::kMillisecond);

// The search alone, over a buffer's worth of text that holds no line byte until its last.
void BM_FindLineByte(benchmark::State& state) {
  std::string text(LineReader::kBufferSize, 'x');
  text.back() = '\n';
  for (auto _ : state) {
    benchmark::DoNotOptimize(find_line_byte(text.data(), text.data() + text.size()));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_FindLineByte);

}  // namespace
}  // namespace zambro
