/*
 * Ignores grid and cursor and passes both drawing calls to the run-end check, which may throw to
 * end the run; an empty check is skipped.
 */
#include "host/headless_display.h"

#include <utility>

namespace zambro {

HeadlessDisplay::HeadlessDisplay(RunEndCheck run_end_check)
    : run_end_check_(std::move(run_end_check)) {}

void HeadlessDisplay::changed(const CellGrid&, const Cursor&) {
  check_run_end();
}

void HeadlessDisplay::present(const CellGrid&, const Cursor&) {
  check_run_end();
}

void HeadlessDisplay::check_run_end() const {
  if (run_end_check_) run_end_check_();
}

}  // namespace zambro
