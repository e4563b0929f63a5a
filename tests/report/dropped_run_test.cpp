// dropped_run_test.cpp - the run of files dropped on the icon: which
// arguments make one, where its folder goes and what it holds.
#include "dropped_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "file_system.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Fixture;
using testing::ReadBytes;
using testing::Scratch;

struct DropCase {
  std::vector<std::string> args;
  bool dropped;
  std::vector<std::string> inputs;
  std::string beside;
};

TEST(DroppedRunFor, InputsOnlyOrNone) {
  const std::string program = JoinPath("C:", "Kelora");
  const std::string data = JoinPath(JoinPath("D:", "study"), "data");
  const std::string p1 = JoinPath(data, "Kelora_P1");
  const std::string p2 = JoinPath("E:", "Kelora_P2");
  const DropCase cases[] = {
      {{}, true, {program}, program},  // a double-click
      {{p1}, true, {p1}, JoinPath(data, "")},
      {{p1, p2}, true, {p1, p2}, JoinPath(data, "")},
      {{data}, true, {data}, JoinPath(JoinPath("D:", "study"), "")},
      {{"Kelora_P3"}, true, {"Kelora_P3"}, ""},
      {{p1, "--summary", "s.csv"}, false, {}, ""},
      {{"--help"}, false, {}, ""},
      {{"-"}, false, {}, ""},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.back());
    const std::optional<DroppedRun> run = DroppedRunFor(c.args, program);
    ASSERT_EQ(run.has_value(), c.dropped);
    if (!run) continue;
    EXPECT_EQ(run->inputs, c.inputs);
    EXPECT_EQ(run->beside, c.beside);
  }
}

TEST(RunDropped, EverythingIntoANewFolderBesideTheInput) {
  const std::string work = Scratch("dropped");
  const std::string input = JoinPath(work, "Kelora_T03");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(input, Fixture("Kelora_T03"), error)) << error;
  const DroppedRun run{{input}, JoinPath(work, "")};

  std::ostringstream out, err;
  std::istringstream enter("\n");
  EXPECT_EQ(RunDropped(run, "20240513-103000", out, err, enter), 0);
  EXPECT_EQ(err.str(), "");
  const std::string folder = JoinPath(work, "kelora-report-20240513-103000");
  EXPECT_EQ(out.str(),
            "\nkelora-report: the results are in\n  " + folder +
                "\n(summary.csv, trials.csv, phases.csv, overview.html "
                "and the learning curves)\nPress Enter to close this "
                "window.\n");
  EXPECT_TRUE(enter.eof() || enter.peek() == EOF);  // the line was read
  for (const char* name : {"summary.csv", "trials.csv", "phases.csv",
                           "overview.html", "curve_Kelora_T03_exam1.svg"}) {
    EXPECT_EQ(KindOf(JoinPath(folder, name)), PathKind::File) << name;
  }
  EXPECT_EQ(ReadBytes(JoinPath(folder, "summary.csv")).find("file,exam,"), 0u);

  // A second drop in the same second gets a folder of its own; a file
  // that cannot be read is named and the window says so.
  std::ostringstream out2, err2;
  std::istringstream enter2("\n");
  const DroppedRun again{{input, JoinPath(work, "Kelora_gone")},
                         JoinPath(work, "")};
  EXPECT_EQ(RunDropped(again, "20240513-103000", out2, err2, enter2), 1);
  EXPECT_NE(err2.str().find("Kelora_gone: no such file or folder"),
            std::string::npos);
  EXPECT_NE(out2.str().find(folder + "-2\n"), std::string::npos);
  EXPECT_NE(out2.str().find("curves)\nSome files were left out"),
            std::string::npos)
      << out2.str();
  EXPECT_EQ(KindOf(JoinPath(folder + "-2", "summary.csv")), PathKind::File);
}

}  // namespace
}  // namespace kelora::report
