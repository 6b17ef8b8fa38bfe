/*
 * Runs the main sequence and turns the way it ended into a RunOutcome. Each handler closes the
 * channels before it writes to the screen; faults and breaks then wait for a key, while ended or
 * refused input returns at once. Those last three endings share one status, and only the break
 * leaves the message empty.
 */
#include "app/run/run_outcome.h"

#include <cstdio>
#include <new>
#include <optional>

#include "app/run/fault_sites.h"
#include "screen/broken.h"
#include "screen/input_ended.h"
#include "screen/input_refused.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void key_wait(RunServices& s) {
  s.screen.console_write(kLineEnd);
  s.screen.console_write("Hit any key to return to system");
  // The prompt has to be presented before the wait blocks.
  s.screen.present();
  s.keys.wait_for_key_press();
  s.screen.console_write(kLineEnd);
}

// Closing flushes the report; a fault on the way out is no reason to lose the first one.
void close_all_quietly(Channels& channels) {
  try {
    channels.close_all();
  } catch (const Fault&) {
  }
}

RunOutcome fault_stop(RunServices& s, const Fault& fault) {
  // If the fault came from close_all in run_through, this closes a second time; a further fault is
  // dropped and the first one is reported.
  close_all_quietly(s.channels);
  const std::string line = fault_line(fault.message(), fault.location());
  s.screen.console_write(kLineEnd);
  s.screen.console_write(line);
  s.screen.console_write(kLineEnd);
  key_wait(s);
  return {.status = ExitStatus::kFault, .fault = fault, .screen_text = line};
}

}  // namespace

std::string fault_line(std::string_view message, FaultLocation location) {
  // Four hex digits, a colon, four more digits and the terminating null fill exactly ten bytes, as
  // for 1000:0004.
  char address[10];
  std::snprintf(address, sizeof address, "%04X:%04X", location.segment, location.offset);
  std::string line(message);
  line += " in module ";
  line += kModuleName;
  line += " at address ";
  line += address;
  return line;
}

RunOutcome run_through(MainSequence& sequence, RunServices s) {
  try {
    try {
      const ExitStatus status = sequence.perform();
      // Done inside the try, so a fault while closing ends the run as a fault stop, not as a
      // complete run.
      s.channels.close_all();
      if (const std::optional<MissingInput>& missing = sequence.missing()) {
        return {.status = status, .missing = missing, .screen_text = missing->screen_text};
      }
      return {.status = status};
    } catch (const std::bad_alloc&) {
      // A throw from a handler passes its sibling handlers by, so the nested try is what lets the
      // Fault handler below catch this.
      throw Fault(fault_text::kOutOfMemory, app_fault_site::kOutOfMemory);
    }
  } catch (const Fault& fault) {
    return fault_stop(s, fault);
  } catch (const Broken&) {
    close_all_quietly(s.channels);
    key_wait(s);
    return {.status = ExitStatus::kBroken};
  } catch (const InputEnded&) {
    close_all_quietly(s.channels);
    s.screen.console_write(kLineEnd);
    s.screen.console_write(kInputEndedMessage);
    s.screen.console_write(kLineEnd);
    return {.status = ExitStatus::kBroken,
            .message = std::string(kInputEndedMessage),
            .screen_text = std::string(kInputEndedMessage)};
  } catch (const InputRefused& refused) {
    close_all_quietly(s.channels);
    s.screen.console_write(kLineEnd);
    s.screen.console_write(refused.message);
    s.screen.console_write(kLineEnd);
    return {
        .status = ExitStatus::kBroken, .message = refused.message, .screen_text = refused.message};
  }
}

}  // namespace zambro
