#include "host/terminal/terminal_display.h"

#include <algorithm>
#include <string>
#include <utility>

#include "host/terminal/restore_sequence.h"
#include "host/terminal/screen_dump.h"

namespace zambro {
namespace {

// The pen goes back to the terminal's default first, or the erase would paint the whole
// terminal in the last background colour used.
constexpr std::string_view kClearTerminal = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kShowCursor = "\x1b[?25h\x1b[?2004h";
constexpr std::string_view kHideCursor = "\x1b[?25l\x1b[?2004l";

std::string_view shape_sequence(CursorShape shape) {
  return shape == CursorShape::kBlock ? "\x1b[2 q" : "\x1b[4 q";
}

std::string too_small_notice(TerminalSize size) {
  return "zambro needs a terminal of at least 80 x " + std::to_string(kFewestRows) +
         "; this one is " + std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".";
}

// The final screen as text, for a terminal too small to show it; the terminal is still raw, so
// each line ends in CR LF.
std::string final_screen_text(const CellGrid& grid) {
  std::string text;
  for (const char c : dump_text(grid)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalSize size, Sink sink, Now now, EventCheck check_events,
                                 TrySink try_sink)
    : size_(size),
      sink_(std::move(sink)),
      try_sink_(std::move(try_sink)),
      check_events_(std::move(check_events)),
      now_(std::move(now)),
      pacer_(kFrameInterval, now_) {}

void TerminalDisplay::changed(const CellGrid& grid, const Cursor& cursor) {
  take(grid, cursor);
  // Events are looked for only when a frame is due: a change comes with every report row, and a
  // signal or a resize acted on within a frame interval is acted on as soon as anyone can see.
  if (!pacer_.frame_due()) return;
  const long frames_before = frames_built_;
  check_events();
  // A repaint has just shown this change.
  if (frames_built_ != frames_before) return;
  if (!try_sink_) {
    draw_frame();
    return;
  }
  // The terminal has not taken the last frame, or still holds too much of what it took: this
  // change waits for a later frame. The rest is offered again once per frame interval, not on
  // every change, which would cost the run a system call per report row.
  if (!send_unsent() || !terminal_caught_up()) {
    pacer_.frame_drawn();
    return;
  }
  draw_frame_without_waiting();
}

void TerminalDisplay::present(const CellGrid& grid, const Cursor& cursor) {
  take(grid, cursor);
  check_events();
  draw_frame();
}

void TerminalDisplay::look_for_events() {
  // Before the first change there is no grid to repaint from, and nothing shown to keep.
  if (grid_ != nullptr) check_events();
}

void TerminalDisplay::beep() {
  flush();  // the rest of the last frame first: a BEL inside a sequence would cut it
  send_waiting("\a");
}

void TerminalDisplay::resize(TerminalSize size) {
  size_ = size;
  frame_diff_.forget();
  notice_shown_ = false;
  writer_.forget_state();
  draw_frame();
}

void TerminalDisplay::finish() {
  if (finished_) return;
  finished_ = true;
  leave_terminal();
  // A run that ended while its screen could not be seen shows at least how it ended.
  if (notice_shown_ && grid_ != nullptr) {
    writer_.append(final_screen_text(*grid_));
    flush();
  }
}

void TerminalDisplay::suspend(const Stop& stop) {
  leave_terminal();
  // The restore sequence showed the cursor in its default shape.
  cursor_shown_.reset();
  cursor_shape_.reset();
  resize(stop());
}

void TerminalDisplay::leave_terminal() {
  draw_frame();
  writer_.append_unknown(kRestoreSequence);
  if (frame_diff_.known()) {
    // From the last row a line feed scrolls a terminal of exactly the rows shown, and on a
    // taller one it moves down to the row below: either way the prompt starts below the screen.
    writer_.move_to(view_.rows, 1);
    writer_.append("\r\n");
  } else if (notice_shown_) {
    writer_.append("\r\n");
  }
  flush();
}

void TerminalDisplay::take(const CellGrid& grid, const Cursor& cursor) {
  grid_ = &grid;
  cursor_ = cursor;
}

void TerminalDisplay::check_events() {
  if (!check_events_) return;
  if (const std::optional<TerminalSize> size = check_events_(*this)) resize(*size);
}

void TerminalDisplay::draw_frame() {
  build_frame();
  flush();
}

void TerminalDisplay::draw_frame_without_waiting() {
  build_frame();
  unsent_.append(writer_.buffer());
  writer_.clear_buffer();
  send_unsent();
}

void TerminalDisplay::build_frame() {
  ++frames_built_;
  pacer_.frame_drawn();
  if (!holds_screen(size_)) {
    draw_notice();
  } else if (grid_ != nullptr) {
    draw_cells(*grid_);
    draw_cursor(cursor_);
  }
}

bool TerminalDisplay::send_unsent() {
  if (unsent_.empty()) return true;
  const std::size_t taken = std::min(try_sink_(unsent_), unsent_.size());
  drain_.record(now_(), unsent_.size(), taken);
  unsent_.erase(0, taken);
  return unsent_.empty();
}

bool TerminalDisplay::terminal_caught_up() const {
  const double interval = std::chrono::duration<double>(kFrameInterval).count();
  return drain_.queued(now_()) <= drain_.bytes_per_second() * interval;
}

void TerminalDisplay::send_waiting(std::string_view bytes) {
  sink_(bytes);
  drain_.record(now_(), bytes.size(), bytes.size());
}

void TerminalDisplay::draw_notice() {
  if (notice_shown_) return;
  writer_.append_unknown(kClearTerminal);
  set_cursor_shown(false);
  writer_.append(too_small_notice(size_));
  notice_shown_ = true;
}

void TerminalDisplay::draw_cells(const CellGrid& grid) {
  // Another view shows every row in another place: the frame diff no longer knows any of them.
  if (const ScreenView view = screen_view(grid, size_); view != view_) {
    view_ = view;
    frame_diff_.forget();
  }
  if (!frame_diff_.known()) writer_.append_leaving_cursor_at(kClearTerminal, 1, 1);
  // A row out of view is taken as shown: it is sent whole once the view changes to show it.
  frame_diff_.update(grid, [this](int row, int column, const Cell& cell) {
    if (!view_.shows(row)) return;
    writer_.move_to(view_.terminal_row(row), column);
    writer_.set_attribute(cell.attribute);
    writer_.put_glyph(cell.character);
  });
}

void TerminalDisplay::draw_cursor(const Cursor& cursor) {
  const int row = std::clamp(cursor.row, 1, CellGrid::kRows);
  if (!cursor.visible || !view_.shows(row)) {
    set_cursor_shown(false);
    return;
  }
  writer_.move_to(view_.terminal_row(row), std::clamp(cursor.column, 1, CellGrid::kColumns));
  if (cursor_shape_ != cursor.shape) {
    writer_.append(shape_sequence(cursor.shape));
    cursor_shape_ = cursor.shape;
  }
  set_cursor_shown(true);
}

void TerminalDisplay::set_cursor_shown(bool shown) {
  if (cursor_shown_ == shown) return;
  writer_.append(shown ? kShowCursor : kHideCursor);
  cursor_shown_ = shown;
}

void TerminalDisplay::flush() {
  // The rest of the last frame goes first and whole: what follows was diffed against it.
  if (!unsent_.empty()) {
    send_waiting(unsent_);
    unsent_.clear();
  }
  if (writer_.buffer().empty()) return;
  send_waiting(writer_.buffer());
  writer_.clear_buffer();
}

}  // namespace zambro
