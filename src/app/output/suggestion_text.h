// Why the check proposes a change (suggestion.h), in a few words, for the sysop who reads the
// patch or the JSON: what is wrong and what the change makes of it. In code page 437 like the
// names it quotes, which are named as the check's messages name conferences (finding_text.h);
// the writer adds the file and the line (`RNET.CFG:13: `) and turns it into UTF-8.
//
//   a renumbered line  host 106 "Buy & Sell" -> 120 "For Sale", the host conference of the
//                      local name
//                      host 130 (not listed) -> 120 "For Sale", the host conference of the
//                      local name
//   a near miss        "convert" in capitals, so that the report reads the line
//                      CONVERT at the start of the line, so that the report reads it
//                      "Convert" in capitals at the start of the line, so that the report
//                      reads it
//                      and, renumbered too, followed by "; " and the renumbering's words
//   a new line         local 7 "Recipes" and host 121 "Recipes" are paired by no CONVERT line
#pragma once

#include <string>

#include "app/check/suggestion.h"
#include "app/run/run_record.h"

namespace zambro {

// REQUIRES: suggestion is one that make_suggestions made from the run of record.
std::string suggestion_reason(const Suggestion& suggestion, const RunRecord& record);

}  // namespace zambro
