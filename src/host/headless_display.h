// The display of a run without a terminal (input or output redirected): it draws nothing
// while the program runs and does not beep; it only gives the run-end check its chance to end
// the run. What the screen shows at the end is written out by the screen dumps
// (screen_dump.h).
#pragma once

#include "host/run_end_check.h"
#include "screen/display.h"

namespace zambro {

class HeadlessDisplay final : public Display {
 public:
  // The check runs at every changed(), present() and look_for_events().
  explicit HeadlessDisplay(RunEndCheck run_end_check);

  void changed(const CellGrid& grid, const Cursor& cursor) override;
  void present(const CellGrid& grid, const Cursor& cursor) override;
  void beep() override {}
  void look_for_events() override { check_run_end(); }

 private:
  void check_run_end() const;

  RunEndCheck run_end_check_;
};

}  // namespace zambro
