// The display of a terminal that takes no escape sequences (TERM=dumb or unset: an editor's
// shell buffer, a simple console). Nothing of the screen is drawn while the run lasts. Each
// time a field starts waiting for keys, its label (the text left of the cursor on the cursor's
// row as the screen showed it when the first field began, blanks around it dropped) is written
// as a prompt, and the terminal's own line editing and echo take the typing. An entry that a
// refused line starts again, on a row without a label, writes what the run put in the row above
// it since ("Redo from start") on a line of its own and asks again with the last label. finish()
// writes the final screen as text. Nothing else is written: no beep either, since a key without
// function cannot be told apart in a typed line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/run_end_check.h"
#include "screen/display.h"

namespace zambro {

class LineModeDisplay final : public Display {
 public:
  // Receives the prompts and the final screen.
  using Sink = std::function<void(std::string_view)>;

  // The check runs at every changed(), present() and look_for_events().
  LineModeDisplay(Sink sink, RunEndCheck run_end_check);

  void changed(const CellGrid& grid, const Cursor& cursor) override;
  void present(const CellGrid& grid, const Cursor& cursor) override;
  void beep() override {}
  void look_for_events() override;

  // Writes the final screen as text (the screen dump's plain form), after an empty line that
  // parts it from the typing. REQUIRES: changed() or present() saw the grid.
  void finish();

 private:
  void look(const CellGrid& grid, const Cursor& cursor);

  Sink sink_;
  RunEndCheck run_end_check_;
  const CellGrid* grid_ = nullptr;
  // The screen as the first field found it, with every label in place.
  std::optional<CellGrid> labels_;
  bool field_waiting_ = false;
  std::string last_prompt_;
};

}  // namespace zambro
