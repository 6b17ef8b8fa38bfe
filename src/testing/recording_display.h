// A display for tests: it draws nothing and records what the text screen told it, so a test can
// see the beeps, the presents and the cursor it was last given.
#pragma once

#include "screen/display.h"

namespace zambro {

class RecordingDisplay : public Display {
 public:
  void changed(const CellGrid&, const Cursor& given) override {
    ++changes;
    cursor = given;
  }
  void present(const CellGrid&, const Cursor& given) override {
    ++presents;
    cursor = given;
  }
  void beep() override { ++beeps; }

  int beeps = 0;
  int presents = 0;
  int changes = 0;
  Cursor cursor;
};

}  // namespace zambro
