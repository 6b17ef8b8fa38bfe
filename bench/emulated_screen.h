// EmulatedScreen: a terminal emulator fed the bytes a program sends to its terminal, so that a
// benchmark can tell what the terminal shows at the end without a person looking at it. Its
// rows come out as text (UTF-8, trailing blanks dropped), the form of the final screen that an
// unattended run prints, so the two can be compared line for line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct VTerm;

class EmulatedScreen {
 public:
  EmulatedScreen(int rows, int columns);
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  // Takes the next bytes the program wrote, in the order it wrote them.
  void take(const char* bytes, std::size_t count);

  // The first `rows` rows as they stand now, each without its trailing blanks.
  // REQUIRES: rows is at most the emulator's row count.
  std::vector<std::string> rows(int rows) const;

 private:
  VTerm* vterm_;
  int columns_;
};
