// A key source for tests: it plays back a fixed script of keys and then reports the end of
// input, as a closed pipe would, every time it is asked again. It also counts the calls that
// drop type-ahead and wait for a key press, so a test can tell that a break or a fault used them,
// and keeps what it was told of refused lines.
// break_pending() answers true once `break_after` calls have been made, when it is given.
//
// keys("abc{Left}{Enter}") writes a script compactly: every byte is a typed character, a name in
// braces is a key ({Enter}, {Backspace}, {Del}, {Left}, {Right}, {Home}, {End}, {CtrlLeft},
// {CtrlRight}, {CtrlEnd}, {Esc}, {Ins}, {Tab}, {Break}, {Up}, {Down}, {PgUp}, {PgDn},
// {NoFunction}, {Unmappable}, {EndOfInput}, {F1}..{F12}, {AltX} for Alt with X), and "{{" types
// a brace.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/key.h"
#include "screen/key_source.h"

namespace zambro {

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::vector<Key> script, int break_after = -1)
      : script_(std::move(script)), break_after_(break_after) {}

  Key read_key() override {
    if (next_ == script_.size()) return Key{KeyKind::kEndOfInput};
    return script_[next_++];
  }
  void discard_typeahead() override { ++discard_count_; }
  void wait_for_key_press() override { ++wait_count_; }
  bool break_pending() override { return ++break_checks_ == break_after_; }
  void line_refused(ItemRefusal why) override { refusals_.push_back(why); }

  std::size_t keys_read() const { return next_; }
  int discard_count() const { return discard_count_; }
  int wait_count() const { return wait_count_; }
  int break_checks() const { return break_checks_; }
  const std::vector<ItemRefusal>& refusals() const { return refusals_; }

 private:
  std::vector<Key> script_;
  std::size_t next_ = 0;
  int discard_count_ = 0;
  int wait_count_ = 0;
  int break_after_;
  int break_checks_ = 0;
  std::vector<ItemRefusal> refusals_;
};

inline Key typed_key(char character) {
  return Key{KeyKind::kCharacter, static_cast<std::uint8_t>(character)};
}

// Every byte of `characters` as a typed character key.
inline std::vector<Key> typed(std::string_view characters) {
  std::vector<Key> script;
  for (char c : characters) script.push_back(typed_key(c));
  return script;
}

namespace scripted_keys_detail {

inline Key named_key(std::string_view name) {
  struct Named {
    std::string_view name;
    KeyKind kind;
  };
  static constexpr Named kNames[] = {
      {"Enter", KeyKind::kEnter},
      {"Backspace", KeyKind::kBackspace},
      {"Del", KeyKind::kDelete},
      {"Left", KeyKind::kLeft},
      {"Right", KeyKind::kRight},
      {"Home", KeyKind::kHome},
      {"End", KeyKind::kEnd},
      {"CtrlLeft", KeyKind::kCtrlLeft},
      {"CtrlRight", KeyKind::kCtrlRight},
      {"CtrlEnd", KeyKind::kCtrlEnd},
      {"Esc", KeyKind::kEscape},
      {"Ins", KeyKind::kInsert},
      {"Tab", KeyKind::kTab},
      {"Break", KeyKind::kBreak},
      {"Up", KeyKind::kUp},
      {"Down", KeyKind::kDown},
      {"PgUp", KeyKind::kPageUp},
      {"PgDn", KeyKind::kPageDown},
      {"NoFunction", KeyKind::kNoFunction},
      {"Unmappable", KeyKind::kUnmappable},
      {"EndOfInput", KeyKind::kEndOfInput},
  };
  for (const Named& named : kNames) {
    if (named.name == name) return Key{named.kind};
  }
  if (name.size() == 4 && name.starts_with("Alt")) {
    return Key{KeyKind::kAlt, static_cast<std::uint8_t>(name[3])};
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const int number = std::stoi(std::string(name.substr(1)));
    if (number >= 1 && number <= 12) {
      return Key{KeyKind::kFunction, static_cast<std::uint8_t>(number)};
    }
  }
  throw std::invalid_argument("unknown key name: " + std::string(name));
}

}  // namespace scripted_keys_detail

inline std::vector<Key> keys(std::string_view notation) {
  std::vector<Key> script;
  std::size_t i = 0;
  while (i < notation.size()) {
    if (notation[i] != '{' || notation.substr(i, 2) == "{{") {
      script.push_back(typed_key(notation[i]));
      i += notation[i] == '{' ? 2u : 1u;
      continue;
    }
    const std::size_t close = notation.find('}', i);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name");
    script.push_back(scripted_keys_detail::named_key(notation.substr(i + 1, close - i - 1)));
    i = close + 1;
  }
  return script;
}

}  // namespace zambro
