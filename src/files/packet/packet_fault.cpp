#include "files/packet/packet_fault.h"

#include "files/packet/fault_sites.h"

namespace zambro {

void fail_packet(std::string_view message, FaultLocation site, std::string_view words) {
  throw Fault(message, site)
      .explain(words.empty() ? plain_words_in(packet_fault_site::kPlainWords, site) : words);
}

}  // namespace zambro
