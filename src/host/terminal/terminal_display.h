// The text screen on a terminal that understands ANSI (ECMA-48 / xterm) sequences. The 80 x 25
// grid is drawn at the terminal's top left, all of it or on 24 rows the 24 that screen_view.h
// picks, on the normal screen (its contents stay visible after
// the run), through the program's own ANSI writer, into a sink: the display never touches a
// descriptor, so any platform whose terminal reads these sequences can give it its output.
// The frame diff sends only the cells that changed, the writer an SGR only where the attribute
// changes and a cursor move only where the next cell does not follow; each frame goes to the
// sink in one piece, and the frame pacer lets changed() draw at most once per 16 ms.
// present() always draws what is pending.
//
// Given a try sink, changed() never waits for the terminal: a frame goes out only once the
// terminal has taken the whole of the last one and is estimated to hold no more than it shows
// in one frame interval (see drain_estimate.h); the changes meanwhile coalesce into the next
// frame, which the frame diff makes only as large as what changed since the last one sent.
//
// The text cursor is hidden except while the core shows it (a field waits for keys); bracketed
// paste is on exactly while it is shown, so that a paste arrives as one marked piece of text.
// A terminal smaller than 80 x 24 shows a short notice instead until resize() makes it large
// enough; meanwhile screen_visible() is false, and the key source reads no key, since nobody can
// see what a key would do. finish() ends the run's drawing and leaves the cursor on a line of
// its own below the screen; a run that ends while the notice stands prints its final screen as
// text below it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/ansi_writer.h"
#include "host/terminal/drain_estimate.h"
#include "host/terminal/frame_diff.h"
#include "host/terminal/frame_pacer.h"
#include "host/terminal/screen_view.h"
#include "host/terminal/terminal_size.h"
#include "screen/display.h"

namespace zambro {

class TerminalDisplay final : public Display {
 public:
  using Clock = FramePacer::Clock;
  // Receives each frame's bytes, once per frame, and returns once all are written.
  using Sink = std::function<void(std::string_view)>;
  // Writes what the terminal takes at once of the bytes and answers how many that was.
  using TrySink = std::function<std::size_t(std::string_view)>;
  using Now = FramePacer::Now;
  // Runs at the start of present() and of a changed() that a frame is due for: it may throw to end
  // the run (a signal), may suspend the display (a stop), and answers the terminal's new size after
  // a resize.
  using EventCheck = std::function<std::optional<TerminalSize>(TerminalDisplay&)>;
  // Stops the program with the terminal given back; answers the terminal's size once the
  // program continues and the terminal is taken again.
  using Stop = std::function<TerminalSize()>;

  static constexpr std::chrono::milliseconds kFrameInterval{16};

  // Without `try_sink` every frame goes through `sink` and changed() waits for the terminal.
  TerminalDisplay(TerminalSize size, Sink sink, Now now, EventCheck check_events = {},
                  TrySink try_sink = {});

  // REQUIRES: the grid stays alive until finish(); the display draws from it after a resize.
  void changed(const CellGrid& grid, const Cursor& cursor) override;
  void present(const CellGrid& grid, const Cursor& cursor) override;
  // Runs the event check as a due frame does, and repaints after a resize or a stop, from the
  // grid of the last change.
  void look_for_events() override;
  // Lets the pacer find no frame due without reading the clock on all but one in `asks`
  // changes between frames (frame_pacer.h). REQUIRES: asks >= 1
  void set_asks_per_clock_read(int asks) { pacer_.set_asks_per_clock_read(asks); }
  // Writes BEL at once.
  void beep() override;

  // The terminal has a new size: clears it and repaints everything at once.
  void resize(TerminalSize size);
  // False while the terminal is too small for the screen and shows the notice instead.
  bool screen_visible() const { return holds_screen(size_); }
  // Draws all that is pending, resets the pen, turns bracketed paste off, shows the cursor in
  // the terminal's default shape and moves it to column 1 below the screen. Later calls do
  // nothing.
  void finish();
  // Leaves the terminal as finish() does, calls `stop`, then forgets what the terminal shows
  // and repaints all of it at the size `stop` answers, as after a resize.
  void suspend(const Stop& stop);

 private:
  void take(const CellGrid& grid, const Cursor& cursor);
  void leave_terminal();
  void check_events();
  void draw_frame();
  // Builds a frame and sends what the terminal takes at once, keeping the rest.
  void draw_frame_without_waiting();
  void build_frame();
  // Sends what the terminal takes of the unsent rest; true when none is left.
  bool send_unsent();
  // True when the terminal is estimated to show a new frame without delay.
  bool terminal_caught_up() const;
  // Writes `bytes` whole, waiting for the terminal.
  void send_waiting(std::string_view bytes);
  void draw_notice();
  void draw_cells(const CellGrid& grid);
  void draw_cursor(const Cursor& cursor);
  void set_cursor_shown(bool shown);
  void flush();

  TerminalSize size_;
  Sink sink_;
  TrySink try_sink_;
  EventCheck check_events_;
  AnsiWriter writer_;
  Now now_;
  FramePacer pacer_;
  DrainEstimate drain_;

  // What the terminal shows. Until the first frame after start or a resize the terminal's
  // contents are unknown: that frame clears it and sends every cell.
  FrameDiff frame_diff_;
  ScreenView view_;
  bool notice_shown_ = false;
  std::optional<bool> cursor_shown_;
  std::optional<CursorShape> cursor_shape_;

  // Frames built so far, so that changed() sees whether an event repainted the terminal.
  long frames_built_ = 0;

  const CellGrid* grid_ = nullptr;
  Cursor cursor_;
  bool finished_ = false;
  // The bytes of the last frame that the terminal has not taken yet.
  std::string unsent_;
};

}  // namespace zambro
