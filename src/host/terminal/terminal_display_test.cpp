#include "host/terminal/terminal_display.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "screen/text_screen.h"
#include "testing/grid_text.h"
#include "testing/slow_line.h"
#include "text/cp437.h"

namespace zambro {
namespace {

// A terminal emulator that the display's bytes are fed into; rows and columns count from 1.
class Emulator {
 public:
  Emulator(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.movecursor = [](VTermPos, VTermPos, int visible, void* self) {
      static_cast<Emulator*>(self)->cursor_visible_ = visible != 0;
      return 1;
    };
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
      auto* emulator = static_cast<Emulator*>(self);
      if (prop == VTERM_PROP_CURSORVISIBLE) emulator->cursor_visible_ = value->boolean != 0;
      if (prop == VTERM_PROP_CURSORSHAPE) emulator->cursor_shape_ = value->number;
      return 1;
    };
    callbacks_.bell = [](void* self) {
      ++static_cast<Emulator*>(self)->bells_;
      return 1;
    };
    callbacks_.sb_pushline = [](int, const VTermScreenCell*, void* self) {
      ++static_cast<Emulator*>(self)->lines_scrolled_off_;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void set_size(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
  // The character shown, a never-written cell counting as a blank.
  char32_t glyph(int row, int column) const {
    const std::uint32_t c = cell(row, column).chars[0];
    return c == 0 ? U' ' : static_cast<char32_t>(c);
  }
  std::u32string row_text(int row, int first, int count) const {
    std::u32string text;
    for (int column = first; column < first + count; ++column) text += glyph(row, column);
    return text;
  }
  std::pair<int, int> cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1};
  }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }
  int bells() const { return bells_; }
  int lines_scrolled_off() const { return lines_scrolled_off_; }
  // Bracketed paste is on when the emulator marks the start of a paste.
  bool bracketed_paste() {
    char discard[64];
    while (vterm_output_read(vt_, discard, sizeof discard) > 0) {
    }
    vterm_keyboard_start_paste(vt_);
    char marker[16];
    const std::size_t length = vterm_output_read(vt_, marker, sizeof marker);
    return std::string_view(marker, length) == "\x1b[200~";
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  int bells_ = 0;
  int lines_scrolled_off_ = 0;
};

// A display with a hand-set clock whose frames go into an emulator and are kept for measuring.
struct Rig {
  explicit Rig(TerminalSize size = {}, int emulator_rows = 26)
      : emulator(emulator_rows, 80),
        display(
            size,
            [this](std::string_view frame) {
              frames.emplace_back(frame);
              emulator.feed(frame);
            },
            [this] { return now += tick; },
            [this](TerminalDisplay&) { return std::exchange(new_size, std::nullopt); }) {}

  void write(int row, int column, std::string_view text, std::uint8_t attribute = 0x07) {
    for (const char c : text)
      grid.put(row, column++, Cell{static_cast<std::uint8_t>(c), attribute});
  }
  std::string last_frame() const { return frames.empty() ? std::string() : frames.back(); }

  Emulator emulator;
  CellGrid grid;
  Cursor cursor;
  TerminalDisplay::Clock::time_point now{};
  // How far the clock moves on each time it is read.
  TerminalDisplay::Clock::duration tick{};
  std::optional<TerminalSize> new_size;
  std::vector<std::string> frames;
  TerminalDisplay display;
};

TEST(TerminalDisplayTest, EveryByteShowsAsItsGlyphAndNeverAsAControl) {
  Rig rig;
  for (int byte = 0; byte < 256; ++byte) {
    rig.grid.put(1 + byte / 80, 1 + byte % 80, Cell{static_cast<std::uint8_t>(byte), 0x07});
  }
  rig.display.present(rig.grid, rig.cursor);
  for (int byte = 0; byte < 256; ++byte) {
    const int row = 1 + byte / 80;
    const int column = 1 + byte % 80;
    EXPECT_EQ(rig.emulator.glyph(row, column), cp437::to_unicode(static_cast<std::uint8_t>(byte)))
        << "byte " << byte;
    EXPECT_EQ(rig.emulator.cell(row, column).width, 1) << "byte " << byte;
  }
  EXPECT_EQ(rig.emulator.glyph(1, 2), U'\u263A');   // 01h smiley
  EXPECT_EQ(rig.emulator.glyph(1, 28), U'\u2190');  // 1Bh arrow, not an escape
  EXPECT_EQ(rig.emulator.glyph(2, 48), U'\u2302');  // 7Fh house
  EXPECT_EQ(rig.emulator.glyph(3, 42), U'\u2554');  // C9h box corner
  EXPECT_EQ(rig.emulator.glyph(5, 1), U' ');        // untouched rows stay blank
  EXPECT_EQ(rig.emulator.bells(), 0);
}

struct ColourCase {
  std::uint8_t attribute;
  int foreground_index;
  int background_index;
  bool blink;
};

// Indices 8-15 are the bright colours of SGR 90-97.
constexpr ColourCase kColourCases[] = {
    {0x07, 7, 0, false}, {0x0F, 15, 0, false}, {0x1E, 11, 4, false}, {0x71, 4, 7, false},
    {0x9E, 11, 4, true}, {0x4C, 9, 1, false},  {0x36, 3, 6, false},  {0x08, 8, 0, false},
    {0xF0, 0, 7, true},  {0x07, 7, 0, false},  {0x2D, 13, 2, false}, {0x53, 6, 5, false},
};

TEST(TerminalDisplayTest, AttributesShowInTheirPcColours) {
  Rig rig;
  // Side by side, so that each cell's SGR is a change from its neighbour's pen.
  int column = 1;
  for (const ColourCase& c : kColourCases) rig.grid.put(1, column++, Cell{'X', c.attribute});
  rig.display.present(rig.grid, rig.cursor);
  column = 1;
  for (const ColourCase& c : kColourCases) {
    const VTermScreenCell cell = rig.emulator.cell(1, column++);
    SCOPED_TRACE(testing::Message() << "attribute " << int{c.attribute});
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg));
    EXPECT_EQ(cell.fg.indexed.idx, c.foreground_index);
    EXPECT_EQ(cell.bg.indexed.idx, c.background_index);
    EXPECT_EQ(cell.attrs.blink != 0, c.blink);
    EXPECT_EQ(cell.attrs.bold, 0u);
  }
}

struct CursorCase {
  CursorShape shape;
  int emulator_shape;
};

TEST(TerminalDisplayTest, CursorAndBracketedPasteShowOnlyWhileAFieldWaits) {
  Rig rig;
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_FALSE(rig.emulator.cursor_visible());
  EXPECT_FALSE(rig.emulator.bracketed_paste());

  for (const CursorCase c : {CursorCase{CursorShape::kUnderline, VTERM_PROP_CURSORSHAPE_UNDERLINE},
                             CursorCase{CursorShape::kBlock, VTERM_PROP_CURSORSHAPE_BLOCK}}) {
    rig.cursor = Cursor{12, 40, true, c.shape};
    rig.write(12, 30, "typed text");
    rig.display.present(rig.grid, rig.cursor);
    EXPECT_EQ(rig.emulator.cursor(), std::make_pair(12, 40));
    EXPECT_TRUE(rig.emulator.cursor_visible());
    EXPECT_EQ(rig.emulator.cursor_shape(), c.emulator_shape);
    EXPECT_TRUE(rig.emulator.bracketed_paste());

    rig.cursor.visible = false;
    rig.display.present(rig.grid, rig.cursor);
    EXPECT_FALSE(rig.emulator.cursor_visible());
    EXPECT_FALSE(rig.emulator.bracketed_paste());
  }
}

TEST(TerminalDisplayTest, LaterFramesSendOnlyWhatChanged) {
  Rig rig;
  rig.write(3, 10, "Local conferences", 0x1E);
  rig.display.present(rig.grid, rig.cursor);
  const std::size_t full_frame = rig.last_frame().size();
  EXPECT_GE(full_frame, 2000u);

  rig.display.present(rig.grid, rig.cursor);
  EXPECT_EQ(rig.frames.size(), 1u) << "an unchanged screen sends nothing";

  rig.grid.put(3, 10, Cell{'l', 0x1E});
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_LE(rig.last_frame().size(), 16u);  // one move, one SGR, one byte
  rig.write(20, 5, "123", 0x0F);
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_LE(rig.last_frame().size(), 20u);  // one move, one SGR, three bytes

  EXPECT_EQ(rig.emulator.row_text(3, 10, 17), U"local conferences");
  EXPECT_EQ(rig.emulator.row_text(20, 5, 3), U"123");
  EXPECT_EQ(rig.emulator.cell(20, 5).fg.indexed.idx, 15);
  EXPECT_EQ(rig.emulator.cell(20, 8).fg.indexed.idx, 7);
}

TEST(TerminalDisplayTest, TheLastCellDoesNotScrollAFullTerminal) {
  Rig rig({}, 25);
  rig.write(1, 1, "top row");
  rig.grid.put(25, 80, Cell{'Z', 0x71});
  rig.grid.put(25, 79, Cell{'Y', 0x71});
  rig.display.present(rig.grid, rig.cursor);
  rig.grid.put(25, 80, Cell{'W', 0x1E});
  rig.grid.put(1, 1, Cell{'T', 0x07});
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_EQ(rig.emulator.lines_scrolled_off(), 0);
  EXPECT_EQ(rig.emulator.row_text(1, 1, 7), U"Top row");
  EXPECT_EQ(rig.emulator.row_text(25, 79, 2), U"YW");
}

TEST(TerminalDisplayTest, ResizeRepaintsTheWholeScreen) {
  Rig rig;
  rig.write(1, 1, "title");
  rig.write(24, 1, "last line");
  rig.display.present(rig.grid, rig.cursor);
  rig.emulator.feed("\x1b[H\x1b[2Jgarbage");

  // Looked for at the next change that a frame is due for.
  rig.new_size = TerminalSize{30, 100};
  rig.display.changed(rig.grid, rig.cursor);
  EXPECT_EQ(rig.emulator.row_text(1, 1, 7), U"garbage") << "repainted between frames";
  rig.now += TerminalDisplay::kFrameInterval;
  rig.display.changed(rig.grid, rig.cursor);
  EXPECT_EQ(rig.emulator.row_text(1, 1, 7), U"title  ");
  EXPECT_EQ(rig.emulator.row_text(24, 1, 9), U"last line");
}

// A long stretch without changes asks the display to look: it acts on a resize at once, frame
// due or not, repainting what the last change showed.
TEST(TerminalDisplayTest, ALookBetweenChangesActsOnAResizeAtOnce) {
  Rig rig;
  rig.write(1, 1, "title");
  rig.display.present(rig.grid, rig.cursor);
  rig.emulator.feed("\x1b[H\x1b[2Jgarbage");
  rig.display.look_for_events();
  EXPECT_EQ(rig.emulator.row_text(1, 1, 7), U"garbage") << "nothing happened outside";
  rig.new_size = TerminalSize{30, 100};
  rig.display.look_for_events();
  EXPECT_EQ(rig.emulator.row_text(1, 1, 7), U"title  ");
}

// Between two clock reads the pacer finds no frame due, and the changes in between draw
// nothing, however far the clock has moved; the change after them lets the frame out, with all
// that they changed.
TEST(TerminalDisplayTest, ChangesBetweenClockReadsDrawNothing) {
  Rig rig;
  rig.display.set_asks_per_clock_read(4);
  rig.display.present(rig.grid, rig.cursor);
  rig.display.changed(rig.grid, rig.cursor);  // no frame due: the next 3 asks skip the clock
  const std::size_t frames_before = rig.frames.size();
  rig.now += TerminalDisplay::kFrameInterval;
  for (int ask = 1; ask <= 3; ++ask) {
    rig.write(1, ask, "x");
    rig.display.changed(rig.grid, rig.cursor);
  }
  EXPECT_EQ(rig.frames.size(), frames_before);
  rig.display.changed(rig.grid, rig.cursor);
  EXPECT_EQ(rig.frames.size(), frames_before + 1);
  EXPECT_EQ(rig.emulator.row_text(1, 1, 3), U"xxx");
}

TEST(TerminalDisplayTest, ATooSmallTerminalShowsANoticeUntilItGrows) {
  Rig rig({20, 70});
  rig.write(1, 1, "title");
  rig.display.present(rig.grid, rig.cursor);
  const std::u32string notice =
      U"zambro needs a terminal of at least 80 x 24; this one is 70 x 20.";
  EXPECT_EQ(rig.emulator.row_text(1, 1, 65), notice);
  EXPECT_FALSE(rig.display.screen_visible());

  rig.display.resize({25, 80});
  EXPECT_EQ(rig.emulator.row_text(1, 1, 8), U"title   ");
  EXPECT_TRUE(rig.display.screen_visible());
}

// On 24 rows the screen shows rows 1 to 24 until row 25 fills, then rows 2 to 25, the cursor
// with them; the switch repaints, and after it frames are small again.
TEST(TerminalDisplayTest, TwentyFourRowsFollowRow25) {
  Rig rig({24, 80}, 24);
  rig.write(1, 1, "frame top");
  rig.write(2, 1, "title");
  rig.write(24, 1, "completion");
  rig.cursor = Cursor{9, 25, true, CursorShape::kUnderline};
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_EQ(rig.emulator.row_text(1, 1, 9), U"frame top");
  EXPECT_EQ(rig.emulator.row_text(24, 1, 10), U"completion");
  EXPECT_EQ(rig.emulator.cursor(), std::make_pair(9, 25));

  rig.write(25, 1, "Hit any key to return to system");
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_EQ(rig.emulator.row_text(1, 1, 9), U"title    ");
  EXPECT_EQ(rig.emulator.row_text(23, 1, 10), U"completion");
  EXPECT_EQ(rig.emulator.row_text(24, 1, 11), U"Hit any key");
  EXPECT_EQ(rig.emulator.cursor(), std::make_pair(8, 25));
  EXPECT_EQ(rig.emulator.lines_scrolled_off(), 0);

  rig.grid.put(25, 1, Cell{'h', 0x07});
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_LE(rig.last_frame().size(), 16u);
  EXPECT_EQ(rig.emulator.row_text(24, 1, 3), U"hit");

  rig.grid.fill_row(25, Cell{});
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_EQ(rig.emulator.row_text(1, 1, 9), U"frame top");
  EXPECT_EQ(rig.emulator.row_text(24, 1, 10), U"completion");

  rig.display.finish();
  EXPECT_EQ(rig.emulator.cursor(), std::make_pair(24, 1));
  EXPECT_EQ(rig.emulator.lines_scrolled_off(), 1) << "the prompt goes on a line of its own";
}

// A run that ends while the terminal is too small prints its final screen below the notice.
TEST(TerminalDisplayTest, EndingTooSmallPrintsTheFinalScreenAsText) {
  Rig rig({20, 70}, 30);
  rig.write(1, 1, "title");
  rig.write(24, 1, "completion", 0x9E);
  rig.display.present(rig.grid, rig.cursor);
  rig.display.finish();
  EXPECT_EQ(rig.emulator.row_text(1, 1, 19), U"zambro needs a term");
  EXPECT_EQ(rig.emulator.row_text(2, 1, 6), U"title ");
  EXPECT_EQ(rig.emulator.row_text(25, 1, 11), U"completion ");
  EXPECT_EQ(rig.emulator.row_text(26, 1, 1), U" ");
  EXPECT_EQ(rig.emulator.cursor(), std::make_pair(27, 1));
  EXPECT_TRUE(rig.emulator.cursor_visible());
  const VTermScreenCell shown = rig.emulator.cell(25, 1);
  EXPECT_FALSE(VTERM_COLOR_IS_INDEXED(&shown.bg)) << "the text goes in the default colours";
}

TEST(TerminalDisplayTest, ChangesWithinOneFrameIntervalCoalesce) {
  Rig rig;
  rig.display.changed(rig.grid, rig.cursor);
  ASSERT_EQ(rig.frames.size(), 1u);

  for (int i = 0; i < 1000; ++i) {
    rig.grid.put(10, 1 + i % 80, Cell{static_cast<std::uint8_t>('0' + i % 10), 0x07});
    rig.display.changed(rig.grid, rig.cursor);
  }
  EXPECT_EQ(rig.frames.size(), 1u);
  rig.now += TerminalDisplay::kFrameInterval;
  rig.grid.put(11, 1, Cell{'A', 0x07});
  rig.display.changed(rig.grid, rig.cursor);
  EXPECT_EQ(rig.frames.size(), 2u);
  EXPECT_EQ(rig.emulator.glyph(11, 1), U'A');

  rig.grid.put(11, 2, Cell{'B', 0x07});
  rig.display.changed(rig.grid, rig.cursor);
  EXPECT_EQ(rig.emulator.glyph(11, 2), U' ');
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_EQ(rig.emulator.glyph(11, 2), U'B');
  EXPECT_EQ(rig.emulator.glyph(10, 80), U'9');
}

// A terminal that takes at most `per_call` bytes each time the display offers some: what it has
// not taken must be offered again, unchanged and unextended, before any new frame.
struct SlowTerminalRig {
  explicit SlowTerminalRig(std::size_t per_call)
      : emulator(26, 80),
        display(
            TerminalSize{},
            [this](std::string_view bytes) {
              ++waited_writes;
              emulator.feed(bytes);
            },
            [this] { return now; }, {},
            [this, per_call](std::string_view bytes) {
              offers.emplace_back(bytes);
              const std::size_t taken = std::min(per_call, bytes.size());
              takes.push_back(taken);
              emulator.feed(bytes.substr(0, taken));
              return taken;
            }) {}

  Emulator emulator;
  CellGrid grid;
  Cursor cursor;
  TerminalDisplay::Clock::time_point now{};
  std::vector<std::string> offers;
  std::vector<std::size_t> takes;
  int waited_writes = 0;
  TerminalDisplay display;
};

TEST(TerminalDisplayTest, ASlowTerminalSkipsFramesAndEndsOnTheExactScreen) {
  constexpr std::size_t kTakesAll = std::size_t{1} << 20;
  for (const std::size_t per_call : {std::size_t{1}, std::size_t{7}, std::size_t{300}, kTakesAll}) {
    SCOPED_TRACE(per_call);
    SlowTerminalRig rig(per_call);
    unsigned seed = 14;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    constexpr int kChanges = 400;
    for (int change = 0; change < kChanges; ++change) {
      // Every byte, escape and other control codes included, in changing colours.
      for (int i = 0; i < 30; ++i) {
        rig.grid.put(1 + static_cast<int>(next() % 25), 1 + static_cast<int>(next() % 80),
                     Cell{static_cast<std::uint8_t>(next()), static_cast<std::uint8_t>(next())});
      }
      rig.now += TerminalDisplay::kFrameInterval;
      rig.display.changed(rig.grid, rig.cursor);
    }
    ASSERT_FALSE(rig.offers.empty());
    EXPECT_EQ(rig.waited_writes, 0);
    // An offer either repeats the rest of the last one or, once that was taken, begins a frame.
    int frames_begun = 1;
    for (std::size_t i = 1; i < rig.offers.size(); ++i) {
      const std::string& before = rig.offers[i - 1];
      if (rig.takes[i - 1] < before.size()) {
        ASSERT_EQ(rig.offers[i], before.substr(rig.takes[i - 1])) << "offer " << i;
      } else {
        ++frames_begun;
      }
    }
    // Frames coalesce: a terminal that takes little sees fewer frames than there were changes,
    // and so does one that takes all, since nothing tells it from a slow line with a large buffer.
    EXPECT_LT(frames_begun, kChanges);
    if (per_call == kTakesAll) {
      EXPECT_GT(frames_begun, 1);
    }

    rig.display.beep();
    rig.display.present(rig.grid, rig.cursor);
    EXPECT_EQ(rig.emulator.bells(), 1);
    for (int row = 1; row <= CellGrid::kRows; ++row) {
      for (int column = 1; column <= CellGrid::kColumns; ++column) {
        ASSERT_EQ(rig.emulator.glyph(row, column),
                  cp437::to_unicode(rig.grid.at(row, column).character))
            << "row " << row << " column " << column;
      }
    }
  }
}

struct SlowLineCase {
  std::size_t capacity;
  double bytes_per_second;
};

// The report scrolling on a line that shows only so many bytes a second from a buffer of its
// own: when the run ends, the final screen must not wait behind a full buffer of stale frames,
// and the screen shown must still move meanwhile.
TEST(TerminalDisplayTest, ALineBehindABufferHoldsLittleWhenTheRunEnds) {
  for (const SlowLineCase c : {SlowLineCase{4096, 300}, SlowLineCase{20480, 2000},
                               SlowLineCase{20480, 7000}, SlowLineCase{20480, 1e7}}) {
    SCOPED_TRACE(testing::Message() << c.capacity << " bytes at " << c.bytes_per_second << "/s");
    Emulator emulator(26, 80);
    TerminalDisplay::Clock::time_point now{};
    SlowLine line(c.capacity, c.bytes_per_second,
                  [&emulator](std::string_view shown) { emulator.feed(shown); });
    int waited_writes = 0;
    std::size_t largest_offer = 0;
    int offers = 0;
    TerminalDisplay display(
        TerminalSize{},
        [&](std::string_view bytes) {
          ++waited_writes;
          line.write(now, bytes);
        },
        [&now] { return now; }, {},
        [&](std::string_view bytes) {
          ++offers;
          largest_offer = std::max(largest_offer, bytes.size());
          return line.offer(now, bytes);
        });
    CellGrid grid;
    const Cursor cursor;
    grid.put(1, 1, Cell{'Z', 0x1E});
    display.present(grid, cursor);
    waited_writes = 0;
    // Nine window rows scroll up by one report row per change, 20 seconds of them: a terminal
    // that took every frame would be sent 20 KB a second.
    for (int change = 0; change < 1250; ++change) {
      for (int row = 10; row < 18; ++row) {
        for (int column = 1; column <= 80; ++column)
          grid.put(row, column, grid.at(row + 1, column));
      }
      const std::string text = std::to_string(change * 7) + "  Local " + std::to_string(change) +
                               "  " + std::to_string(change * 13 % 65536) + "  Host " +
                               std::to_string(change * 31 % 9973);
      for (int column = 1; column <= 80; ++column) {
        const std::size_t i = static_cast<std::size_t>(column - 1);
        grid.put(18, column,
                 Cell{static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '), 0x1F});
      }
      now += TerminalDisplay::kFrameInterval;
      display.changed(grid, cursor);
    }
    EXPECT_EQ(waited_writes, 0);
    EXPECT_GT(offers, 3) << "the screen moved while the run lasted";
    // What the line holds when the final screen goes: at most about one frame, and no more
    // than it shows in a second, where a display that kept it full would leave all its buffer.
    EXPECT_LE(line.held(now),
              std::max(largest_offer, static_cast<std::size_t>(c.bytes_per_second)));
    EXPECT_LT(line.held(now), c.capacity / 2);

    display.present(grid, cursor);
    line.show_all();
    for (int row = 1; row <= CellGrid::kRows; ++row) {
      for (int column = 1; column <= CellGrid::kColumns; ++column) {
        ASSERT_EQ(emulator.glyph(row, column), cp437::to_unicode(grid.at(row, column).character))
            << "row " << row << " column " << column;
      }
    }
  }
}

TEST(TerminalDisplayTest, BeepRingsAtOnce) {
  Rig rig;
  rig.display.beep();
  EXPECT_EQ(rig.emulator.bells(), 1);
}

struct FinishCase {
  int emulator_rows;
  int lines_scrolled_off;
  int screen_row_of_last_grid_row;
};

TEST(TerminalDisplayTest, FinishLeavesTheCursorBelowTheScreenWithModesRestored) {
  for (const FinishCase c : {FinishCase{26, 0, 25}, FinishCase{25, 1, 24}}) {
    SCOPED_TRACE(testing::Message() << c.emulator_rows << " rows");
    Rig rig({}, c.emulator_rows);
    rig.write(25, 1, "bottom", 0x9E);
    rig.cursor = Cursor{24, 59, true, CursorShape::kUnderline};
    rig.display.present(rig.grid, rig.cursor);
    rig.grid.put(25, 1, Cell{'B', 0x9E});  // pending until finish draws it
    rig.now += std::chrono::milliseconds(1);
    rig.display.changed(rig.grid, rig.cursor);

    rig.display.finish();
    EXPECT_EQ(rig.emulator.row_text(c.screen_row_of_last_grid_row, 1, 6), U"Bottom");
    EXPECT_EQ(rig.emulator.lines_scrolled_off(), c.lines_scrolled_off);
    EXPECT_EQ(rig.emulator.cursor(), std::make_pair(c.emulator_rows, 1));
    EXPECT_TRUE(rig.emulator.cursor_visible());
    EXPECT_EQ(rig.emulator.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);  // the default
    EXPECT_FALSE(rig.emulator.bracketed_paste());

    rig.emulator.feed("$");  // the shell prompt
    const VTermScreenCell prompt = rig.emulator.cell(c.emulator_rows, 1);
    EXPECT_FALSE(VTERM_COLOR_IS_INDEXED(&prompt.fg));  // the terminal's default colours
    EXPECT_FALSE(VTERM_COLOR_IS_INDEXED(&prompt.bg));
    EXPECT_EQ(prompt.attrs.blink, 0u);
  }
}

// While the program is stopped the shell owns the terminal and may write anything on it; after
// the stop the whole screen is back as it was, cursor and bracketed paste included.
TEST(TerminalDisplayTest, SuspendGivesTheTerminalBackAndRepaintsItWhole) {
  Rig rig;
  rig.write(1, 1, "title", 0x1E);
  rig.write(25, 1, "bottom", 0x9E);
  rig.cursor = Cursor{9, 25, true, CursorShape::kUnderline};
  rig.display.present(rig.grid, rig.cursor);

  bool stopped = false;
  rig.display.suspend([&] {
    stopped = true;
    EXPECT_EQ(rig.emulator.cursor(), std::make_pair(26, 1));
    EXPECT_TRUE(rig.emulator.cursor_visible());
    EXPECT_EQ(rig.emulator.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_FALSE(rig.emulator.bracketed_paste());
    rig.emulator.feed("\x1b[?25h\x1b[H\x1b[2J[1]+  Stopped\r\n$ fg\r\n");
    return TerminalSize{};
  });
  ASSERT_TRUE(stopped);
  EXPECT_EQ(rig.emulator.row_text(1, 1, 16), U"title           ");
  EXPECT_EQ(rig.emulator.row_text(2, 1, 5), U"     ");
  EXPECT_EQ(rig.emulator.row_text(25, 1, 6), U"bottom");
  EXPECT_EQ(rig.emulator.cursor(), std::make_pair(9, 25));
  EXPECT_TRUE(rig.emulator.cursor_visible());
  EXPECT_EQ(rig.emulator.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_TRUE(rig.emulator.bracketed_paste());

  // Once repainted, the display is back to sending only what changed.
  rig.write(1, 1, "T", 0x1E);
  rig.display.present(rig.grid, rig.cursor);
  EXPECT_LT(rig.last_frame().size(), 40u);
}

// Cells where the emulator shows another glyph than the grid holds.
int cells_not_shown(const Emulator& emulator, const CellGrid& grid) {
  int differing = 0;
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    for (int column = 1; column <= CellGrid::kColumns; ++column) {
      if (emulator.glyph(row, column) != cp437::to_unicode(grid.at(row, column).character)) {
        ++differing;
      }
    }
  }
  return differing;
}

// Prints every line item by item: the screen that the terminal's frames must match.
class ItemByItemDisplay final : public Display {
 public:
  void changed(const CellGrid&, const Cursor&) override {}
  void present(const CellGrid&, const Cursor&) override {}
  void beep() override {}
};

void print_item_by_item(TextScreen& screen, std::span<const TabbedItem> items) {
  for (const TabbedItem& item : items) {
    if (item.column != 0) screen.tab_to_column(item.column);
    screen.print_item(item.text);
  }
  screen.new_line();
}

// A text screen on the display prints the report's rows as the run does (a plain row on the
// screen's plain path). Every frame, those paced by a change and the repaints after a resize
// alike, shows exactly the screen that printing each row item by item has at that change; the
// end shows the final screen. The clock moves on at random between the calls, and with every
// reading of it, so frames fall due anywhere.
TEST(TerminalDisplayTest, EveryFrameShowsTheScreenAsItStandsAtThatChange) {
  int frames_checked = 0;
  int repaints_checked = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto between = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    Rig rig;
    rig.tick = std::chrono::microseconds(seed % 2 == 0 ? 0 : 700);
    TextScreen screen(rig.grid, rig.display);
    CellGrid reference_grid;
    ItemByItemDisplay reference_display;
    TextScreen reference(reference_grid, reference_display);
    for (TextScreen* each : {&screen, &reference}) each->set_print_window(15, 23);
    for (int step = 0; step < 1500; ++step) {
      std::array<std::string, 4> texts;
      for (std::string& text : texts) {
        text.assign(static_cast<std::size_t>(between(0, 11)), ' ');
        for (char& c : text) c = static_cast<char>(between(32, 255));
      }
      // Now and then a row that is not plain: a form feed clears the window.
      if (between(1, 40) == 1) texts[1] += '\f';
      const std::array<TabbedItem, 4> row{
          {{0, texts[0]}, {30, texts[1]}, {40, texts[2]}, {70, texts[3]}}};
      const int other = between(1, 60);
      const int row_located = between(15, 23);
      const bool resized = between(1, 50) == 1;
      if (resized) rig.new_size = TerminalSize{};
      rig.now += std::chrono::milliseconds(between(0, 6));
      const std::size_t frames_before = rig.frames.size();
      if (other == 1) {
        for (TextScreen* each : {&screen, &reference}) each->locate(row_located, 1);
      } else if (other == 2) {
        for (TextScreen* each : {&screen, &reference}) each->print_item(texts[0]);
      } else {
        print_item_by_item(reference, row);
        if (plain_line(row)) {
          screen.print_plain_line(row);
        } else {
          screen.print_line(row);
        }
      }
      if (rig.frames.size() == frames_before) continue;
      ++frames_checked;
      if (resized) ++repaints_checked;
      ASSERT_EQ(cells_not_shown(rig.emulator, reference_grid), 0) << "step " << step;
    }
    screen.present();
    EXPECT_EQ(cells_not_shown(rig.emulator, reference_grid), 0);
    EXPECT_EQ(cells_differing(screen.grid(), reference.grid()), 0);
  }
  // Frames and repaints did fall due among the rows, or this test proved nothing.
  EXPECT_GT(frames_checked, 1000);
  EXPECT_GT(repaints_checked, 50);
}

}  // namespace
}  // namespace zambro
