// Number fields as the configuration file and the conference lists carry them: to_number alone
// and the whole parse of a CONVERT line, which is what every one costs before its row.
#include <benchmark/benchmark.h>

#include <string_view>

#include "app/run/convert_line.h"
#include "text/to_number.h"

namespace zambro {
namespace {

constexpr std::string_view kFields[] = {"1",     " 101", "65535", " 3 ",
                                        "1001 ", "&H1F", "12.5",  "Main"};

void BM_ToNumber(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view field : kFields) benchmark::DoNotOptimize(to_number(field));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::size(kFields)));
}
BENCHMARK(BM_ToNumber);

constexpr std::string_view kLines[] = {
    "CONVERT=1,101;Sysops",
    "CONVERT = 3 , 103 ; amateur radio",
    "CONVERT=12001,65535",
    "CONVERT=7",
};

void BM_ParseConvertLine(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view line : kLines) {
      benchmark::DoNotOptimize(is_convert_line(line));
      benchmark::DoNotOptimize(parse_convert_line(line));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::size(kLines)));
}
BENCHMARK(BM_ParseConvertLine);

}  // namespace
}  // namespace zambro
