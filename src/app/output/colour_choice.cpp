/*
 * Settles an explicit always or never first; for auto, a stream that is no terminal, a non-empty
 * NO_COLOR or an unfit TERM refuses colour.
 */
#include "app/output/colour_choice.h"

namespace zambro {

bool use_colour(ColourWhen when, const ColourFacts& facts) {
  switch (when) {
    case ColourWhen::kAlways:
      return true;
    case ColourWhen::kNever:
      return false;
    case ColourWhen::kAuto:
      break;
  }
  if (!facts.is_terminal) return false;
  if (facts.no_color && !facts.no_color->empty()) return false;
  return facts.term && !facts.term->empty() && *facts.term != "dumb";
}

}  // namespace zambro
