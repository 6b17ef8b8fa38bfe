// A conference list given as the QWK packet it came in: the run reads the packet's CONTROL.DAT,
// and everything it shows and writes is what a run on that CONTROL.DAT, saved under the
// packet's name, shows and writes, but for the files named: a finding in the packet's list
// names the packet and the member, HUB.QWK(CONTROL.DAT), and the JSON adds the member beside
// the packet's path. A packet that cannot serve is a fault that names it, before the report is
// opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"
#include "schema_check.h"
#include "testing/scratch_directory.h"
#include "testing/zip_builder.h"
#include "tmux_session.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kPackets = fs::path(ZAMBRO_SAMPLES_DIR) / "packets";
const fs::path kExamples = ZAMBRO_EXAMPLES_DIR;

constexpr std::string_view kOldReport = "the report of an earlier run\r\n";

const json& schema() {
  static const json kSchema =
      json::parse(read_file(fs::path(ZAMBRO_SOURCE_DIR) / "doc" / "zambro.schema.json"));
  return kSchema;
}

bool packets_present() {
  if (fs::is_directory(kPackets)) return true;
  // A fresh clone has no samples beside it and skips them; CI must not lose them silently.
  if (std::getenv("CI") != nullptr) ADD_FAILURE() << "CI is set and " << kPackets << " is missing";
  return false;
}

// Pairs that make findings on both sides, whichever list the packet is: names that differ,
// conferences not listed, unpaired ones.
constexpr std::string_view kConfig =
    "CONVERT=0,0\r\nCONVERT=1,1\r\nCONVERT=2,101\r\nCONVERT=5,105\r\nCONVERT=12,7\r\n";

enum class Side { kLocal, kHost };

std::string example(const std::string& name) {
  return read_file(kExamples / name);
}

// A work directory holding `list` under `name` as one side's list, the example list of the
// other side, and the configuration.
void set_up(const ScratchDirectory& work, Side side, const std::string& name,
            const std::string& list) {
  work.write(name, list);
  work.write(side == Side::kLocal ? "HOST.DAT" : "LOCAL.DAT",
             example(side == Side::kLocal ? "HOST.DAT" : "LOCAL.DAT"));
  work.write("RNET.CFG", std::string(kConfig));
}

std::vector<std::string> paths_for(Side side, const std::string& name) {
  if (side == Side::kLocal) return {name, "HOST.DAT", "RNET.CFG"};
  return {"LOCAL.DAT", name, "RNET.CFG"};
}

struct RunSeen {
  ProgramResult result;
  std::string report;
};

RunSeen run_with(const ScratchDirectory& work, const std::vector<std::string>& options, Side side,
                 const std::string& name) {
  std::vector<std::string> arguments = options;
  for (const std::string& path : paths_for(side, name)) arguments.push_back(path);
  RunSeen run{run_program(work.path(), arguments, ""), {}};
  run.report = work.read("compare.rpt");
  return run;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// The document with the packet's member taken out where it stands: the list's path entry and
// every finding in the packet's list, each of which must carry it.
json without_member(json doc, Side side, const std::string& name, const std::string& member) {
  json& path = doc["paths"][side == Side::kLocal ? "local" : "host"];
  EXPECT_EQ(path.value("member", ""), member);
  path.erase("member");
  if (doc["findings"].is_array()) {
    for (json& finding : doc["findings"]) {
      if (finding["file"] != name) {
        EXPECT_FALSE(finding.contains("member")) << finding.dump();
        continue;
      }
      EXPECT_EQ(finding.value("member", ""), member) << finding.dump();
      finding.erase("member");
    }
  }
  return doc;
}

// Runs zambro on the packet and on its list saved under the packet's name, without options, with
// --check and with --json, and expects the same screen, report, status, check lines and notes
// but for the member that names the packet's findings.
void expect_as_plain_list(Side side, const std::string& name, const std::string& packet,
                          const std::string& list, const std::string& member) {
  ScratchDirectory packet_work, plain_work;
  set_up(packet_work, side, name, packet);
  set_up(plain_work, side, name, list);
  const std::string ar_form = name + "(" + member + ")";
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--check"},
        std::vector<std::string>{"--json"}}) {
    SCOPED_TRACE(options.empty() ? "no option" : options[0]);
    const RunSeen from_packet = run_with(packet_work, options, side, name);
    const RunSeen from_list = run_with(plain_work, options, side, name);
    EXPECT_EQ(from_packet.result.exit_status, from_list.result.exit_status)
        << from_packet.result.err;
    EXPECT_EQ(from_packet.report, from_list.report);
    EXPECT_EQ(replaced(from_packet.result.err, ar_form, name), from_list.result.err);
    if (options.empty() || options[0] != "--json") {
      EXPECT_EQ(replaced(from_packet.result.out, ar_form, name), from_list.result.out);
      if (!options.empty() && from_list.result.out.find(name + ":") != std::string::npos) {
        // The packet's list has findings (the unpaired notes at least), each named in ar form.
        EXPECT_NE(from_packet.result.out.find(ar_form + ": "), std::string::npos)
            << from_packet.result.out;
      }
      continue;
    }
    json packet_doc = json::parse(from_packet.result.out);
    if (packet_doc["fault"].is_object()) {
      packet_doc["fault"]["note"] = replaced(packet_doc["fault"]["note"], ar_form, name);
    }
    EXPECT_EQ(schema_violations(schema(), packet_doc), std::vector<std::string>{});
    EXPECT_EQ(without_member(packet_doc, side, name, member), json::parse(from_list.result.out));
  }
}

struct RealPacket {
  const char* packet;
  const char* list;  // the sample that SOURCES.md says is its CONTROL.DAT
};

constexpr RealPacket kRealPackets[] = {
    {"DEMO1.QWK", "qwkgen-demo1-no-numbers.dat"},
    {"TESTBBS.QWK", "vision3-testbbs-long-name.dat"},
    {"VISION3.QWK", "vision3-two-conferences.dat"},
};

TEST(PacketRun, RealPacketsReadAsTheirControlFileOnEitherSide) {
  if (!packets_present()) GTEST_SKIP() << "no sample packets beside the repository";
  for (const RealPacket& real : kRealPackets) {
    const std::string packet = read_file(kPackets / real.packet);
    const std::string list = read_file(kPackets.parent_path() / real.list);
    for (const Side side : {Side::kLocal, Side::kHost}) {
      SCOPED_TRACE(std::string(real.packet) + (side == Side::kLocal ? " as local" : " as host"));
      expect_as_plain_list(side, real.packet, packet, list, "CONTROL.DAT");
    }
  }
}

const std::string kMessages = std::string(128, ' ') + std::string(5000, 'm');

// Every form of archive that packets come in reads as the list it holds.
TEST(PacketRun, EveryFormOfArchiveReadsAsTheListItHolds) {
  const std::string list = example("HOST.DAT");
  struct Form {
    const char* label;
    std::string archive;
    const char* member = "CONTROL.DAT";
  };
  const Form forms[] = {
      {"stored",
       ZipBuilder().add("CONTROL.DAT", list).stored().add("MESSAGES.DAT", kMessages).bytes()},
      {"deflated", ZipBuilder().add("MESSAGES.DAT", kMessages).add("CONTROL.DAT", list).bytes()},
      {"data descriptor", ZipBuilder()
                              .add("CONTROL.DAT", list)
                              .with_data_descriptor()
                              .add("MESSAGES.DAT", kMessages)
                              .bytes()},
      {"lower-case name", ZipBuilder().add("control.dat", list).bytes(), "control.dat"},
      {"comment", ZipBuilder().add("CONTROL.DAT", list).comment("HUB's mail of the day").bytes()},
      {"program in front",
       ZipBuilder().add("CONTROL.DAT", list).stub("MZ" + std::string(3000, 'x')).bytes()},
      {"zip64",
       ZipBuilder().add("MESSAGES.DAT", kMessages).add("CONTROL.DAT", list).zip64().bytes()},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.label);
    expect_as_plain_list(Side::kHost, "HUB.QWK", form.archive, list, form.member);
  }
}

// A packet that cannot serve ends the run with status 2 before the report is opened: the fault
// line on the screen, a note that names the packet and says why, the older report kept.
TEST(PacketRun, APacketThatCannotServeIsAFaultThatSaysWhy) {
  const std::string list = example("HOST.DAT");
  std::string cut = ZipBuilder().add("CONTROL.DAT", list).add("MESSAGES.DAT", kMessages).bytes();
  cut.resize(cut.size() - 30);
  struct Case {
    const char* label;
    std::string archive;
    std::string why;     // what the note says, after the packet's name
    const char* screen;  // the screen's text and the site's address
  };
  const Case cases[] = {
      {"reply packet", ZipBuilder().add("HUB.MSG", kMessages).bytes(),
       "the packet holds no CONTROL.DAT: it is a reply packet (holds HUB.MSG)",
       "File not found in module CTLCHECK at address 3000:0101"},
      {"no list", ZipBuilder().add("MESSAGES.DAT", kMessages).add("DOOR.ID", "x").bytes(),
       "the packet holds no CONTROL.DAT (it holds MESSAGES.DAT, DOOR.ID)",
       "File not found in module CTLCHECK at address 3000:0101"},
      {"two lists", ZipBuilder().add("CONTROL.DAT", list).add("control.dat", list).bytes(),
       "the packet holds 2 members named CONTROL.DAT, so which is the list cannot be told",
       "Bad file name in module CTLCHECK at address 3000:0102"},
      {"encrypted", ZipBuilder().add("CONTROL.DAT", list).encrypted().bytes(),
       "CONTROL.DAT is encrypted, which zambro cannot read",
       "Permission denied in module CTLCHECK at address 3000:0103"},
      {"bzip2", ZipBuilder().add("CONTROL.DAT", list).method(12).bytes(),
       "CONTROL.DAT is compressed with bzip2, which zambro cannot read",
       "Bad file mode in module CTLCHECK at address 3000:0104"},
      {"LZMA", ZipBuilder().add("CONTROL.DAT", list).method(14).bytes(),
       "CONTROL.DAT is compressed with LZMA, which zambro cannot read",
       "Bad file mode in module CTLCHECK at address 3000:0104"},
      {"cut short", cut, "the packet is cut short: the directory at its end is missing",
       "Device I/O error in module CTLCHECK at address 3000:0105"},
      {"wrong size", ZipBuilder().add("CONTROL.DAT", list).stated_size(list.size() + 7).bytes(),
       "the packet is damaged: CONTROL.DAT",
       "Device I/O error in module CTLCHECK at address 3000:010B"},
      {"wrong CRC-32", ZipBuilder().add("CONTROL.DAT", list).stated_crc32(0x1234'5678).bytes(),
       "the packet is damaged: CONTROL.DAT does not match its CRC-32",
       "Device I/O error in module CTLCHECK at address 3000:010C"},
  };
  for (const Case& c : cases) {
    for (const Side side : {Side::kLocal, Side::kHost}) {
      SCOPED_TRACE(std::string(c.label) + (side == Side::kLocal ? " as local" : " as host"));
      ScratchDirectory work;
      set_up(work, side, "HUB.QWK", c.archive);
      work.write("compare.rpt", std::string(kOldReport));
      const RunSeen run = run_with(work, {}, side, "HUB.QWK");
      EXPECT_EQ(run.result.exit_status, 2);
      const std::string screen_text =
          std::string(c.screen).substr(0, std::string(c.screen).find(" in module"));
      EXPECT_TRUE(run.result.err.starts_with("zambro: HUB.QWK: " + c.why)) << run.result.err;
      EXPECT_TRUE(run.result.err.ends_with(" (" + screen_text + ")\n")) << run.result.err;
      EXPECT_NE(run.result.out.find(c.screen), std::string::npos) << run.result.out;
      EXPECT_EQ(run.report, kOldReport);
    }
  }
}

// Typed from a pipe, a packet's name is looked up as any typed name (here in another case) and
// the packet read as when it is given.
TEST(PacketRun, APacketTypedFromAPipe) {
  const std::string list = example("HOST.DAT");
  ScratchDirectory packet_work, plain_work;
  set_up(packet_work, Side::kHost, "HUB.QWK", ZipBuilder().add("CONTROL.DAT", list).bytes());
  set_up(plain_work, Side::kHost, "HUB.QWK", list);
  const std::string typed = typed_paths("LOCAL.DAT", "hub.qwk", "RNET.CFG");
  const ProgramResult from_packet = run_program(packet_work.path(), {"--check"}, typed);
  const ProgramResult from_list = run_program(plain_work.path(), {"--check"}, typed);
  ASSERT_EQ(from_packet.exit_status, 4) << from_packet.err;
  EXPECT_EQ(replaced(from_packet.out, "HUB.QWK(CONTROL.DAT)", "HUB.QWK"), from_list.out);
  EXPECT_NE(from_packet.out.find("HUB.QWK(CONTROL.DAT): note: "), std::string::npos);
  EXPECT_EQ(packet_work.read("compare.rpt"), plain_work.read("compare.rpt"));
}

// A packet given as a list is an input like any other: the report is never written onto it,
// whatever name leads there.
TEST(PacketRun, TheReportIsNeverWrittenOntoAPacket) {
  const std::string packet = ZipBuilder().add("CONTROL.DAT", example("HOST.DAT")).bytes();
  ScratchDirectory work;
  set_up(work, Side::kHost, "HUB.QWK", packet);
  fs::create_symlink("HUB.QWK", work.path() / "LINK.QWK");
  for (const char* report : {"HUB.QWK", "./HUB.QWK", "hub.qwk", "LINK.QWK"}) {
    SCOPED_TRACE(report);
    const RunSeen run = run_with(work, {std::string("--report=") + report}, Side::kHost, "HUB.QWK");
    EXPECT_EQ(run.result.exit_status, 2) << run.result.err;
    EXPECT_NE(run.result.err.find("HUB.QWK"), std::string::npos) << run.result.err;
    EXPECT_EQ(work.read("HUB.QWK"), packet);
  }
}

// Typed at the terminal, a packet is read as given; a damaged one shows the fault line on the
// screen and waits for a key, as any fault does.
TEST(PacketRun, APacketTypedAtTheTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string list = example("HOST.DAT");
  ScratchDirectory plain;
  set_up(plain, Side::kHost, "HUB.QWK", list);
  const RunSeen piped = run_with(plain, {}, Side::kHost, "HUB.QWK");
  ASSERT_EQ(piped.result.exit_status, 0) << piped.result.err;

  struct Typed {
    const char* label;
    std::string archive;
    int status;
    const char* shown;  // a text that the final screen shows
  };
  const Typed cases[] = {
      {"sound", ZipBuilder().add("control.dat", list).with_data_descriptor().bytes(), 0,
       "CONTROL.DAT comparision in COMPARE.RPT"},
      {"damaged", ZipBuilder().add("CONTROL.DAT", list).stated_crc32(7).bytes(), 2,
       "Device I/O error in module CTLCHECK at address 3000:010C"},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDirectory work;
    set_up(work, Side::kHost, "HUB.QWK", c.archive);
    TmuxSession tmux(work.path());
    for (const char* path : {"LOCAL.DAT", "hub.qwk", "RNET.CFG"}) {
      ASSERT_TRUE(tmux.waits_for_input()) << "no field waited for " << path;
      tmux.type(path);
      tmux.press("Enter");
    }
    ASSERT_TRUE(tmux.wait_for_text(c.shown)) << c.shown;
    if (c.status != 0) {
      ASSERT_TRUE(tmux.wait_for_text("Hit any key"));
      ASSERT_TRUE(tmux.waits_for_input());
      tmux.press("Enter");
    }
    ASSERT_EQ(tmux.exit_status(), c.status);
    if (c.status == 0) {
      EXPECT_EQ(work.read("compare.rpt"), piped.report);
    } else {
      EXPECT_FALSE(work.exists("compare.rpt"));
    }
  }
}

}  // namespace
}  // namespace zambro::e2e
