/*
 * Makes two conference lists and a configuration text for a seed by drawing numbers, names and
 * oddities from one generator. The local list is drawn first, then the host list, then the
 * configuration, whose number ranges cover those of the lists. Since the draws share one sequence,
 * adding, removing or moving one changes what comes after it for the same seed.
 */
#include "testing/random_check_inputs.h"

#include <algorithm>
#include <array>
#include <random>

#include "testing/control_file_builder.h"

namespace zambro {
namespace {

class RandomInputs {
 public:
  // Swapped inputs name a local and a host conference alike when their numbers end alike, and
  // pair each host number with the local one on the wrong side.
  RandomInputs(unsigned seed, bool swapped) : random_(seed), swapped_(swapped) {}

  std::string list(int first_number) {
    ControlFileBuilder builder;
    const int first = first_number + pick(4);
    builder.conference(std::to_string(first), name(first));
    const int conferences = pick(8);
    for (int i = 0; i < conferences; ++i) {
      // Numbers come from a span of 12 that also holds the first conference's number, so repeats
      // can occur.
      const int number = first_number + pick(12);
      const std::string line = std::to_string(number);
      builder.conference(chance(8) ? " " + line + " " : line, name(number));
    }
    // A count one more than the conferences takes the closing lines for a conference.
    if (chance(6)) {
      // With 5 conferences drawn the count is from 3 to 6; with 0 or 1 the floor keeps it from
      // going negative.
      builder.count(chance(3) ? "x" : std::to_string(std::max(0, conferences - 2 + pick(4))));
    }
    return builder.bytes();
  }

  // Lines that pair local numbers from 0 with host numbers from 100.
  std::string configuration() {
    std::string text;
    const bool pairs_nothing = chance(12);
    const int lines = pick(40);
    for (int i = 0; i < lines; ++i) text += line(pairs_nothing) + "\r\n";
    return text;
  }

 private:
  std::string line(bool pairs_nothing) {
    // The lists end at 11 and 111 at most, so 12, 13, 112 and 113 are in neither.
    int local_number = pick(14);
    int host_number = 100 + pick(14);
    if (swapped_) {
      local_number = host_number;
      // Three times in four 107 is paired with 7; otherwise the ending is drawn afresh.
      host_number = chance(4) ? pick(14) : local_number - 100;
    }
    const std::string local = std::to_string(local_number);
    const std::string host = std::to_string(host_number);
    // A text that pairs nothing draws only the first two cases. Otherwise 6 to 11, half of the
    // draws, reach the default.
    switch (pairs_nothing ? pick(2) : pick(12)) {
      case 0:
        return "convert=" + local + "," + host;
      case 1:
        return "; a comment";
      case 2:
        return "  CONVERT=" + local + "," + host;
      case 3:
        return "CONVERT " + local + "," + host;
      case 4:
        return "CONVERT=1.5," + host;
      case 5:
        return "CONVERT=" + local;
      default:
        return "CONVERT=" + local + "," + host + (chance(3) ? " ; note" : "");
    }
  }

  std::string name(int number) {
    static const std::array<std::string, 8> kNames = {
        "General",         "GENERAL", "Chat",           "Local Weather", "Local Weather Reports",
        "Buy & Sell \x82", "Sysops",  "Fishing & Boats"};
    const int names = static_cast<int>(kNames.size());
    // When swapped, 8 and 108 both give entry 0, since 108 % 100 % 8 is 0.
    return kNames[static_cast<std::size_t>(swapped_ ? number % 100 % names : pick(names))];
  }

  // `below` must be at least 1, as the distribution includes both ends.
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  bool chance(int one_in) { return pick(one_in) == 0; }

  std::mt19937 random_;
  bool swapped_;
};

}  // namespace

CheckInputs random_check_inputs(unsigned seed) {
  RandomInputs inputs(seed, seed % 4 == 0);
  CheckInputs out;
  out.local = inputs.list(0);
  out.host = inputs.list(100);
  out.configuration = inputs.configuration();
  return out;
}

}  // namespace zambro
