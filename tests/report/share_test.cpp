// share_test.cpp - the study shared as open data (--share): a dataset with
// no name and no path in any byte, the same measures as the tables, codes
// that stay from one export to the next, the key file and every refusal.
#include "share.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "key_file.h"
#include "report_runs.h"
#include "test_files.h"

namespace kelora::report {
namespace {

using testing::Fixture;
using testing::Golden;
using testing::InFolder;
using testing::Native;
using testing::RunOutcome;
using testing::RunWith;
using testing::SameBytes;
using testing::Scratch;

// A Psych-DS data file's name: keyword-value pairs ([a-z]+-[a-zA-Z0-9]+)
// joined by "_", then "_data.csv" or "_data.tsv".
bool IsPsychDsDataFileName(std::string_view name) {
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  const auto alnum = [&lower](char c) {
    return lower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  for (const std::string_view suffix : {"_data.csv", "_data.tsv"}) {
    if (!name.ends_with(suffix)) continue;
    std::string_view pairs = name.substr(0, name.size() - suffix.size());
    while (true) {
      const std::size_t end = pairs.find('_');
      const std::string_view pair = pairs.substr(0, end);
      const std::size_t dash = pair.find('-');
      if (dash == std::string_view::npos || dash == 0 ||
          dash + 1 == pair.size()) {
        return false;
      }
      if (!std::all_of(pair.begin(), pair.begin() + dash, lower) ||
          !std::all_of(pair.begin() + dash + 1, pair.end(), alnum)) {
        return false;
      }
      if (end == std::string_view::npos) return true;
      pairs.remove_prefix(end + 1);
    }
  }
  return false;
}

TEST(PsychDsName, DataFilePattern) {
  for (const char* good : {"task-acqequiv_description-summary_data.csv",
                           "study-X1_data.tsv", "a-b_data.csv"}) {
    EXPECT_TRUE(IsPsychDsDataFileName(good)) << good;
  }
  for (const char* bad : {"_data.csv", "task-_data.csv", "-x_data.csv",
                          "Task-x_data.csv", "task-a-b_data.csv",
                          "task-x_data.txt", "task-x__data.csv", "data.csv"}) {
    EXPECT_FALSE(IsPsychDsDataFileName(bad)) << bad;
  }
}

// One examination of the study: the names in code page 1250, as the
// result file holds them, and when it began.
struct Examination {
  const char* participant;
  const char* experimenter;
  const char* date;  // as the file writes it
  const char* time;
};

// Hungarian names; by date Tóth Lőrinc came first, by name Árvai Ödön.
const Examination kStudy[] = {
    {"K\xF5r\xF6si Zs\xF3"
     "fia",
     "Nagy \xC9va", "2024.06.03", "09:15:00"},
    {"\xC1rvai \xD6"
     "d\xF6n",
     "Sz\xFBts \xC1gnes", "2024.06.04", "11:40:00"},
    {"T\xF3th L\xF5rinc", "Nagy \xC9va", "2024.06.02", "14:05:00"},
};
// A participant added for the second export, examined before all others.
const Examination kLater = {
    "Bal\xE1zs \xC1"
    "d\xE1m",
    "Sz\xFBts \xC1gnes", "2024.05.30", "08:00:00"};

const char kStudyFolder[] =
    "P\xE9"
    "csi vizsg\xE1lat";  // "Pécsi vizsgálat"
const char kDateCreated[] = "2025-01-31";

// P101's result file with another participant, experimenter and date.
std::string ResultFile(const Examination& exam) {
  std::string bytes = Fixture("Kelora_P101");
  auto replace = [&bytes](const std::string& from, const std::string& to) {
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
  };
  replace("Subject ID: P101", std::string("Subject ID: ") + exam.participant);
  replace("Experimenter: Lab1",
          std::string("Experimenter: ") + exam.experimenter);
  replace("2024.05.13", exam.date);
  replace("Time: 10:30:00", std::string("Time: ") + exam.time);
  return bytes;
}

std::string ResultFileName(const Examination& exam) {
  return Native(std::string("Kelora_") + exam.participant);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, bytes, error)) << path << ": " << error;
}

// The study's folder, with its result files and a groups table, under
// root; its full path.
std::string MakeStudy(const std::string& root) {
  const std::string folder = FullPath(JoinPath(root, Native(kStudyFolder)));
  std::string error;
  EXPECT_TRUE(MakeFolder(folder, error)) << error;
  std::string groups = "participant,group,age\r\n";
  const char* const groups_of[] = {"control,23", "patient,31", "control,27"};
  for (std::size_t k = 0; k < std::size(kStudy); ++k) {
    WriteFile(JoinPath(folder, ResultFileName(kStudy[k])),
              ResultFile(kStudy[k]));
    groups += Cp1250ToUtf8(kStudy[k].participant) + "," + groups_of[k] + "\r\n";
  }
  WriteFile(JoinPath(folder, "csoportok.csv"), groups);
  return folder;
}

// Every file under the folder, at any depth, with its path.
std::vector<std::pair<std::string, std::string>> FilesUnder(
    const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files.emplace_back(entry.path().string(),
                         testing::ReadBytes(entry.path().string()));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Each text and each of its words, in UTF-8 and in code page 1250.
std::vector<std::string> Needles(const std::vector<std::string>& cp1250) {
  std::vector<std::string> needles;
  for (const std::string& text : cp1250) {
    std::vector<std::string> parts = {text};
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      if (end - start >= 3) parts.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    for (const std::string& part : parts) {
      needles.push_back(part);
      needles.push_back(Cp1250ToUtf8(part));
    }
  }
  return needles;
}

void SetDateCreated() {
#ifdef _WIN32
  _putenv_s(kDateCreatedVariable, kDateCreated);
#else
  setenv(kDateCreatedVariable, kDateCreated, 1);
#endif
}

std::string WithVersion(std::string text) {
  const std::string mark = "@VERSION@";
  const std::size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), KELORA_VERSION);
  return text;
}

// A golden text's paths under data/ with the system's separator.
std::string WithSeparators(std::string text) {
  const std::string data = JoinPath("data", "");
  for (std::size_t at = text.find("data/"); at != std::string::npos;
       at = text.find("data/", at + data.size())) {
    text.replace(at, 5, data);
  }
  return text;
}

class Share : public ::testing::Test {
 protected:
  void SetUp() override { SetDateCreated(); }
};

// The dataset of the Hungarian study with its groups table: the
// description and the summary byte for byte, and the Psych-DS rules on
// the files' names.
TEST_F(Share, DatasetOfAStudyMatchesGolden) {
  const std::string root = Scratch("study");
  const std::string study = MakeStudy(root);
  const InFolder in(root);
  const RunOutcome run =
      RunWith({"--share", "shared", "--key", "key.csv", "--groups",
               JoinPath(study, "csoportok.csv"), study});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");  // the summary goes nowhere unless asked for
  EXPECT_TRUE(SameBytes(testing::ReadBytes("shared/dataset_description.json"),
                        WithVersion(Golden("share/dataset_description.json"))));
  EXPECT_TRUE(
      SameBytes(testing::ReadBytes(JoinPath("shared/data", kSharedSummary)),
                Golden("share/summary_data.csv")));
  // Codes by the examinations' dates: Tóth Lőrinc's was first.
  EXPECT_TRUE(
      SameBytes(testing::ReadBytes("key.csv"), Golden("share/key.csv")));
  // What was written and kept, named on standard error.
  EXPECT_TRUE(SameBytes(run.err, WithSeparators(Golden("share/written.txt"))));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("shared/data")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(IsPsychDsDataFileName(name)) << name;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{kSharedPhases, kSharedSummary,
                                             kSharedTrials}));
}

// No byte of the dataset, its file names included, holds a name of the
// study or a part of a path read, in either encoding.
TEST_F(Share, NoNameNorPathInAnyByte) {
  const std::string root = Scratch("names");
  const std::string study = MakeStudy(root);
  const InFolder in(root);
  const std::string groups = JoinPath(study, "csoportok.csv");
  // The needles are there to be found: the summary shows the names.
  const RunOutcome plain = RunWith({"--groups", groups, study});
  for (const Examination& exam : kStudy) {
    EXPECT_NE(plain.out.find(Cp1250ToUtf8(exam.participant)),
              std::string::npos);
    EXPECT_NE(plain.out.find(Cp1250ToUtf8(exam.experimenter)),
              std::string::npos);
  }
  // Each with the line that says what it kept of the dates.
  const std::pair<const char*, const char*> kept_dates[] = {
      {"date",
       "kelora-report: kept: the date and the time of each "
       "examination\n"},
      {"month",
       "kelora-report: kept: the month of each examination (date as "
       "YYYY-MM), no time\n"},
      {"none",
       "kelora-report: kept: no date and no time of the "
       "examinations\n"}};
  for (const auto& [dates, kept] : kept_dates) {
    std::filesystem::remove_all("shared");
    const RunOutcome run =
        RunWith({"--share", "shared", "--key", "key.csv", "--share-dates",
                 dates, "--groups", groups, JoinPath(study, "Kelora_*")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(kept), std::string::npos) << run.err;
    std::vector<std::string> texts = {kStudyFolder, "csoportok.csv",
                                      PathText(root), PathText(study),
                                      PathText(groups)};
    texts.push_back(PathText(root).substr(NameStart(PathText(root))));
    // Those of the folders above are the test's build folders, named like
    // the program itself ("report"), and so are not looked for.
    for (const Examination& exam : kStudy) {
      texts.push_back(exam.participant);
      texts.push_back(exam.experimenter);
      texts.push_back(std::string("Kelora_") + exam.participant);
      texts.push_back(PathText(JoinPath(study, ResultFileName(exam))));
    }
    const std::vector<std::string> needles = Needles(texts);
    const auto files = FilesUnder("shared");
    ASSERT_EQ(files.size(), 4u);
    for (const auto& [path, bytes] : files) {
      for (const std::string& needle : needles) {
        EXPECT_EQ(bytes.find(needle), std::string::npos)
            << path << " holds \"" << needle << "\" (" << dates << ")";
        EXPECT_EQ(path.find(needle), std::string::npos) << path;
      }
    }
  }
}

// Rows of a table as a sorted list, the identifying columns left out and
// the participant given as its code.
std::vector<std::vector<std::string>> Measures(
    std::string_view text, const std::vector<std::string>& left_out,
    const std::vector<std::pair<std::string, std::string>>& codes) {
  std::vector<std::vector<std::string>> rows = ReadCsvRows(text, ',');
  const std::vector<std::string> header = rows.front();
  std::vector<std::vector<std::string>> kept;
  for (const std::vector<std::string>& row : rows) {
    std::vector<std::string> fields;
    for (std::size_t c = 0; c < header.size(); ++c) {
      if (std::find(left_out.begin(), left_out.end(), header[c]) !=
          left_out.end()) {
        continue;
      }
      std::string field = row[c];
      if (header[c] == "participant" && &row != &rows.front()) {
        for (const auto& [name, code] : codes) {
          if (name == field) field = code;
        }
      }
      fields.push_back(field);
    }
    kept.push_back(std::move(fields));
  }
  std::sort(kept.begin() + 1, kept.end());
  return kept;
}

// The measures in the dataset are those of --summary, --trials and
// --phases of the same run, row for row, but for the columns it replaces
// or leaves out; the fixtures hold ended, cut and broken examinations.
TEST_F(Share, MeasuresEqualThoseOfTheTables) {
  const std::string root = Scratch("measures");
  const InFolder in(root);
  const RunOutcome run =
      RunWith({"--summary", "summary.csv", "--trials", "trials.csv", "--phases",
               "phases.csv", "--share", "shared", "--key", "key.csv",
               "--share-dates", "month", KELORA_REPORT_FIXTURES});
  ASSERT_EQ(run.status, 1) << run.err;  // as without --share: two left out
  std::vector<std::pair<std::string, std::string>> codes;
  for (const auto& row : ReadCsvRows(testing::ReadBytes("key.csv"), ',')) {
    codes.emplace_back(row[0], row[1]);
  }
  ASSERT_EQ(codes.size(), 14u);  // the header, 8 participants, 5 experimenters
  const std::vector<std::string> identity = {"file", "experimenter", "date",
                                             "time"};
  const std::pair<const char*, const char*> tables[] = {
      {"summary.csv", kSharedSummary},
      {"trials.csv", kSharedTrials},
      {"phases.csv", kSharedPhases}};
  for (const auto& [table, shared] : tables) {
    const auto expected = Measures(testing::ReadBytes(table), identity, codes);
    const auto got = Measures(
        testing::ReadBytes(JoinPath("shared/data", shared)), identity, {});
    EXPECT_EQ(got, expected) << table;
    EXPECT_GT(got.size(), 10u) << table;
  }
  // The summary's dates as months, without their times.
  const auto summary = ReadCsvRows(
      testing::ReadBytes(JoinPath("shared/data", kSharedSummary)), ',');
  EXPECT_EQ(std::count(summary[0].begin(), summary[0].end(), "time"), 0);
  const std::size_t date = static_cast<std::size_t>(
      std::find(summary[0].begin(), summary[0].end(), "date") -
      summary[0].begin());
  ASSERT_LT(date, summary[0].size());
  for (std::size_t r = 1; r < summary.size(); ++r) {
    const std::string& month = summary[r][date];
    EXPECT_TRUE(month.empty() || month == "2024-05" || month == "2024-06")
        << month;
  }
}

// A second export months later, with a new participant whose examination
// came before all others: every earlier code stays, the new name gets the
// next one, and the dataset is written over.
TEST_F(Share, CodesStayFromOneExportToTheNext) {
  const std::string root = Scratch("again");
  const std::string study = MakeStudy(root);
  const InFolder in(root);
  const std::vector<std::string> args = {"--share", "shared", "--key",
                                         "key.csv", study};
  ASSERT_EQ(RunWith(args).status, 0);
  const std::string first_key = testing::ReadBytes("key.csv");
  WriteFile(JoinPath(study, ResultFileName(kLater)), ResultFile(kLater));
  const RunOutcome again = RunWith(args);
  ASSERT_EQ(again.status, 0) << again.err;
  const std::string key = testing::ReadBytes("key.csv");
  EXPECT_EQ(key, first_key + "Bal\u00E1zs \u00C1d\u00E1m,K004,participant\r\n");
  const auto rows = ReadCsvRows(
      testing::ReadBytes(JoinPath("shared/data", kSharedSummary)), ',');
  ASSERT_EQ(rows.size(), 5u);
  std::vector<std::string> order;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    order.push_back(rows[r][1] + " " + rows[r][2] + " " + rows[r][4]);
  }
  EXPECT_EQ(order, (std::vector<std::string>{
                       "K001 E01 2024-06-02", "K002 E01 2024-06-03",
                       "K003 E02 2024-06-04", "K004 E02 2024-05-30"}));
}

struct Refusal {
  const char* what;
  std::vector<std::string> args;  // before the input, Kelora_P101
  const char* key;                // the key file's text; null: none
  bool foreign_file;              // a file in the dataset's folder
  const char* message;  // the beginning of the one line on standard error
};

// --share shared --key key.csv and then more.
std::vector<std::string> Usual(std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--share", "shared", "--key", "key.csv"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Each refusal: exit status 2, one line, and nothing written: no dataset,
// no key, no table.
TEST_F(Share, RefusalsWriteNothing) {
  const std::string two_codes = "name,code\r\nP101,K001\r\nP101,K002\r\n";
  const std::string one_code = "name,code\r\nP101,K001\r\nP102,K001\r\n";
  const std::vector<Refusal> refusals = {
      {"a folder not empty", Usual(), nullptr, true,
       "kelora-report: --share shared is not empty and no dataset written by "
       "kelora-report"},
      {"two codes for one name", Usual(), two_codes.c_str(), false,
       "kelora-report: key.csv:3: the name \"P101\" has two codes, K001 and "
       "K002"},
      {"one code for two names", Usual(), one_code.c_str(), false,
       "kelora-report: key.csv:3: the code K001 stands for two names, "
       "\"P101\" and \"P102\""},
      {"no header", Usual(), "P101,K001\r\n", false,
       "kelora-report: key.csv:1: the first line must be the header "
       "name,code"},
      {"a key in code page 1250", Usual(),
       "name,code\r\nKov\xE1"
       "cs,K001\r\n",
       false,
       "kelora-report: key.csv:1: the key is no UTF-8 text; save it as CSV "
       "UTF-8"},
      {"a row without its code", Usual(), "name,code\r\nP101\r\n", false,
       "kelora-report: key.csv:2: a row holds one name and its code"},
      {"the key inside the folder",
       {"--share", "shared", "--key", "shared/key.csv"},
       nullptr,
       false,
       "kelora-report: --key shared/key.csv lies inside --share shared"},
      {"the key inside a folder not there yet",
       {"--share", "new", "--key", "new/sub/key.csv"},
       nullptr,
       false,
       "kelora-report: --key new/sub/key.csv lies inside --share new"},
      {"a table inside the folder", Usual({"--summary", "shared/summary.csv"}),
       nullptr, false,
       "kelora-report: --summary shared/summary.csv lies inside --share "
       "shared"},
      {"the key over an input",
       {"--share", "shared", "--key", "Kelora_P101"},
       nullptr,
       false,
       "kelora-report: --key Kelora_P101 is an input"},
      {"no key",
       {"--share", "shared", "--key="},
       nullptr,
       false,
       "kelora-report: --key needs a value"},
      {"a key without --share",
       {"--key", "key.csv"},
       nullptr,
       false,
       "kelora-report: --share and --key go together"},
      {"dates of no kind", Usual({"--share-dates", "year"}), nullptr, false,
       "kelora-report: --share-dates takes date, month or none, not 'year'"},
      {"a name without --share",
       {"--share-name", "x"},
       nullptr,
       false,
       "kelora-report: --share-name, --share-description and --share-dates "
       "need --share DIR"},
      {"a role of no kind", Usual(), "name,code,role\r\nP101,K001,student\r\n",
       false,
       "kelora-report: key.csv:2: the role is participant or experimenter, "
       "not \"student\""},
      {"a code that tells no role", Usual(), "name,code\r\nLab1,P-01\r\n",
       false,
       "kelora-report: key.csv:2: the code P-01 begins with neither K nor E, "
       "so give its role"},
      {"one code for both roles", Usual(),
       "name,code,role\r\nLab1,K001,participant\r\nLab1,K001,"
       "experimenter\r\n",
       false,
       "kelora-report: key.csv:3: the code K001 stands for \"Lab1\" both as "
       "participant and as experimenter"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    const std::string root = Scratch("refusal");
    const InFolder in(root);
    WriteFile("Kelora_P101", Fixture("Kelora_P101"));
    std::string error;
    ASSERT_TRUE(MakeFolder("shared", error)) << error;
    if (refusal.foreign_file) WriteFile("shared/notes.txt", "x");
    if (refusal.key) WriteFile("key.csv", refusal.key);
    std::vector<std::string> args = refusal.args;
    args.push_back("Kelora_P101");
    const auto before = FilesUnder(".");
    const RunOutcome run = RunWith(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with(refusal.message)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FilesUnder("."), before);
    EXPECT_FALSE(std::filesystem::exists("new"));
  }
}

// A folder the program wrote before is written over; one holding a file
// of its own beside the dataset (a README) keeps it.
TEST_F(Share, WritesOverItsOwnDataset) {
  const std::string root = Scratch("own");
  const InFolder in(root);
  WriteFile("Kelora_P101", Fixture("Kelora_P101"));
  const std::vector<std::string> args = {"--share", "shared", "--key",
                                         "key.csv", "Kelora_P101"};
  ASSERT_EQ(RunWith(args).status, 0);
  WriteFile("shared/README.md", "about the study\n");
  const RunOutcome again = RunWith(args);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(testing::ReadBytes("shared/README.md"), "about the study\n");
  EXPECT_EQ(FilesUnder("shared").size(), 5u);
}

// The study with a pilot examination of its experimenter Nagy Éva, after
// her other ones: one name as experimenter and as participant, with a code
// in each role. The key of an earlier export as kelora-report 1.2.0 wrote
// it, its one code E01 for her in both roles, keeps every code but that of
// the role its letter does not tell, which is new; so does a new key.
TEST_F(Share, APersonInTwoRolesHasACodeInEach) {
  const Examination pilot = {"Nagy \xC9va", "Sz\xFBts \xC1gnes", "2024.06.05",
                             "10:00:00"};
  struct Case {
    const char* what;
    const char* key;     // before the export; null: none
    const char* golden;  // the key after it
  };
  const Case cases[] = {
      {"a new key", nullptr, "share/key_two_roles.csv"},
      {"a key of 1.2.0",
       "\xEF\xBB\xBFname,code\r\nT\u00F3th L\u0151rinc,K001\r\nNagy "
       "\u00C9va,E01\r\nK\u0151r\u00F6si Zs\u00F3fia,K002\r\nSz\u0171ts "
       "\u00C1gnes,E02\r\n",
       "share/key_after_1.2.0.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = Scratch("roles");
    const std::string study = MakeStudy(root);
    WriteFile(JoinPath(study, ResultFileName(pilot)), ResultFile(pilot));
    const InFolder in(root);
    if (c.key) WriteFile("key.csv", c.key);
    const RunOutcome run =
        RunWith({"--share", "shared", "--key", "key.csv", study});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(SameBytes(testing::ReadBytes("key.csv"), Golden(c.golden)));
    const auto rows = ReadCsvRows(
        testing::ReadBytes(JoinPath("shared/data", kSharedSummary)), ',');
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(rows[0][1], "participant");
    ASSERT_EQ(rows[0][2], "experimenter");
    ASSERT_EQ(rows[0][4], "date");
    std::vector<std::string> codes;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      codes.push_back(rows[r][1] + " " + rows[r][2] + " " + rows[r][4]);
    }
    // Her pilot is K004's, whose code tells nothing of E01's.
    EXPECT_EQ(codes, (std::vector<std::string>{
                         "K001 E01 2024-06-02", "K002 E01 2024-06-03",
                         "K003 E02 2024-06-04", "K004 E02 2024-06-05"}));
    EXPECT_NE(run.err.find("the names of 4 participants and 2 experimenters"),
              std::string::npos)
        << run.err;
  }
}

// The key's rows as (code, name) of one role, in the order of the codes.
std::vector<std::string> NamesByCode(const std::string& key,
                                     const std::string& role) {
  std::vector<std::pair<std::string, std::string>> coded;
  for (const auto& row : ReadCsvRows(key.substr(3), ',')) {
    if (row.size() == 3 && row[2] == role) coded.emplace_back(row[1], row[0]);
  }
  std::sort(coded.begin(), coded.end(), [](const auto& a, const auto& b) {
    return CodeBefore(a.first, b.first);
  });
  std::vector<std::string> names;
  for (const auto& [code, name] : coded) names.push_back(name);
  return names;
}

// With --share-dates none the new codes follow no order of the
// examinations, and with month none within a month: fresh exports draw
// orders of their own. With date they follow the examinations (see the
// golden key). The codes of a key stay.
TEST_F(Share, CodesTellNoMoreThanTheDatesKept) {
  const std::string root = Scratch("order");
  const std::string study = MakeStudy(root);
  WriteFile(JoinPath(study, ResultFileName(kLater)), ResultFile(kLater));
  const InFolder in(root);
  const std::string may = Cp1250ToUtf8(kLater.participant);  // all others June
  for (const char* dates : {"none", "month"}) {
    SCOPED_TRACE(dates);
    std::set<std::vector<std::string>> participants, experimenters;
    for (int export_number = 0; export_number < 30; ++export_number) {
      std::filesystem::remove_all("shared");
      std::filesystem::remove("key.csv");
      const std::vector<std::string> args = {
          "--share",       "shared", "--key", "key.csv",
          "--share-dates", dates,    study};
      ASSERT_EQ(RunWith(args).status, 0);
      const std::string key = testing::ReadBytes("key.csv");
      const std::vector<std::string> names = NamesByCode(key, "participant");
      ASSERT_EQ(names.size(), 4u);
      if (std::string(dates) == "month") {
        EXPECT_EQ(names.front(), may);
      }
      participants.insert(names);
      experimenters.insert(NamesByCode(key, "experimenter"));
      if (export_number == 0) {  // a second export keeps them
        ASSERT_EQ(RunWith(args).status, 0);
        EXPECT_EQ(testing::ReadBytes("key.csv"), key);
      }
    }
    EXPECT_GT(participants.size(), 1u);
    if (std::string(dates) == "none") {
      EXPECT_EQ(experimenters.size(), 2u);
    }
  }
}

// Examinations that the dates kept do not tell apart (begun in the same
// second on two PCs): their names are coded in an order drawn at random,
// not in the order of the files, which is the names' order.
TEST_F(Share, NamesOfOneMomentCodedInARandomOrder) {
  const std::string root = Scratch("one-moment");
  const std::string study = FullPath(JoinPath(root, "tied"));
  std::string error;
  ASSERT_TRUE(MakeFolder(study, error)) << error;
  for (const Examination& exam : kStudy) {
    const Examination tied = {exam.participant, exam.experimenter, "2024.06.03",
                              "09:15:00"};
    WriteFile(JoinPath(study, ResultFileName(tied)), ResultFile(tied));
  }
  const InFolder in(root);
  std::set<std::vector<std::string>> participants;
  for (int export_number = 0; export_number < 30; ++export_number) {
    std::filesystem::remove_all("shared");
    std::filesystem::remove("key.csv");
    ASSERT_EQ(RunWith({"--share", "shared", "--key", "key.csv", study}).status,
              0);
    participants.insert(
        NamesByCode(testing::ReadBytes("key.csv"), "participant"));
  }
  EXPECT_GT(participants.size(), 1u);
}

TEST(NameKey, ReadsWhatALabMayWrite) {
  std::string error;
  // A spreadsheet's ; and byte-order mark, a quoted name, an empty line,
  // a row given twice, and a code chosen by hand.
  std::optional<NameKey> key = NameKey::Read(
      "\xEF\xBB\xBFname;code\r\n\"Kiss; Anna\";K002\r\n\r\nLab1;E01\r\n"
      "Lab1;E01\r\nPilot;K007x\r\n",
      error);
  ASSERT_TRUE(key) << error;
  EXPECT_EQ(key->CodeFor("Kiss; Anna", NameRole::Participant), "K002");
  EXPECT_FALSE(key->added());
  EXPECT_EQ(key->CodeFor("Lab1", NameRole::Experimenter), "E01");
  EXPECT_EQ(key->CodeFor("Pilot", NameRole::Participant), "K007x");
  EXPECT_EQ(key->CodeFor("New", NameRole::Participant), "K003");
  EXPECT_EQ(key->CodeFor("Lab2", NameRole::Experimenter), "E02");
  EXPECT_EQ(key->CodeFor("", NameRole::Participant), "");
  EXPECT_TRUE(key->added());
  EXPECT_EQ(key->Text(),
            "\xEF\xBB\xBFname,code,role\r\nKiss; Anna,K002,participant\r\n"
            "Lab1,E01,experimenter\r\nPilot,K007x,participant\r\n"
            "New,K003,participant\r\nLab2,E02,experimenter\r\n");
  // The text written reads back as the same key.
  std::optional<NameKey> again = NameKey::Read(key->Text(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->Text(), key->Text());
  EXPECT_FALSE(NameKey::Read("name,code\r\n\"open,K1\r\n", error));
  EXPECT_EQ(error, "2: a quoted field is not closed before the end");
}

// Each row's role: its column, else its code's letter, as in a key of
// kelora-report 1.2.0 with the header name,code. A name has a code in each
// role; a new one comes after the highest of its letter.
TEST(NameKey, ARoleForEachRow) {
  struct Lookup {
    const char* name;
    NameRole role;
    const char* code;
  };
  struct Case {
    const char* what;
    const char* text;
    std::vector<Lookup> lookups;  // in this order
    const char* error = "";       // when it does not read
  };
  constexpr NameRole P = NameRole::Participant;
  constexpr NameRole E = NameRole::Experimenter;
  const Case cases[] = {
      {"1.2.0",
       "name,code\r\nAnn,K001\r\nBob,E01\r\n",
       {{"Ann", P, "K001"},
        {"Bob", E, "E01"},
        {"Ann", E, "E02"},
        {"Bob", P, "K002"}}},
      {"both roles",
       "name;code;role\r\nAnn;K001;participant\r\nAnn;E01;Experimenter\r\n",
       {{"Ann", P, "K001"}, {"Ann", E, "E01"}}},
      {"roles left empty or off, a code of the lab's own",
       "name,code,role\r\nAnn,K001\r\nBob,E07,\r\nCid,X1,experimenter\r\n",
       {{"Ann", P, "K001"},
        {"Bob", E, "E07"},
        {"Cid", E, "X1"},
        {"Cid", P, "K002"},
        {"Dan", E, "E08"}}},
      {"no role of the two",
       "name,code,role\r\nAnn,K001,student\r\n",
       {},
       "2: the role is participant or experimenter, not \"student\""},
      {"no letter to tell",
       "name,code\r\nAnn,K001\r\nBob,P-01\r\n",
       {},
       "3: the code P-01 begins with neither K nor E, so give its role, "
       "participant or experimenter, in a column role (the header "
       "name,code,role)"},
      {"one code for both roles",
       "name,code,role\r\nAnn,K001,participant\r\nAnn,K001,experimenter\r\n",
       {},
       "3: the code K001 stands for \"Ann\" both as participant and as "
       "experimenter"},
      {"two codes in one role",
       "name,code,role\r\nAnn,E01\r\nAnn,E02\r\n",
       {},
       "3: the name \"Ann\" has two codes, E01 and E02, as experimenter"},
      {"an empty column after the last, as a spreadsheet saves it",
       "name;code;role;\r\nAnn;K001;participant;\r\nBob;E01;;\r\n"
       "Cid;K002;;;\r\n",
       {{"Ann", P, "K001"}, {"Bob", E, "E01"}, {"Cid", P, "K002"}}},
      {"a 1.2.0 key with an empty column after the last",
       "name,code,\r\nAnn,K001,\r\nBob,E01\r\n",
       {{"Ann", P, "K001"}, {"Bob", E, "E01"}}},
      {"a field too many",
       "name,code,role\r\nAnn,K001,participant,x\r\n",
       {},
       "2: a row holds one name, its code and its role"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    std::optional<NameKey> key = NameKey::Read(c.text, error);
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(key.has_value(), std::string(c.error).empty());
    if (!key) continue;
    for (const Lookup& lookup : c.lookups) {
      EXPECT_EQ(key->CodeFor(lookup.name, lookup.role), lookup.code)
          << lookup.name;
    }
    // Written with every role, it reads back as the same key.
    std::optional<NameKey> again = NameKey::Read(key->Text(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->Text(), key->Text());
  }
}

TEST(NameKey, CountsPastTheDigitsItBeganWith) {
  std::string error;
  std::optional<NameKey> key =
      NameKey::Read("name,code\r\nA,K999\r\nB,E99\r\n", error);
  ASSERT_TRUE(key) << error;
  EXPECT_EQ(key->CodeFor("C", NameRole::Participant), "K1000");
  EXPECT_EQ(key->CodeFor("D", NameRole::Experimenter), "E100");
  EXPECT_TRUE(CodeBefore("K999", "K1000"));
  EXPECT_TRUE(CodeBefore("K002", "K010"));
  EXPECT_FALSE(CodeBefore("K010", "K002"));
}

// A study of examinations in several languages, with names in several
// scripts: the key holds each name as typed, the same experimenter in a
// Hungarian and an English examination (code page 1250 in one, UTF-8 in the
// other) gets one code, the data name each examination's language and hold
// no byte of a name, and a second export with the key keeps every code.
TEST_F(Share, NamesOfEveryScriptAndTheLanguages) {
  const std::string root = Scratch("languages");
  const std::string study = JoinPath(root, "data");
  std::string error;
  ASSERT_TRUE(MakeFolder(study, error)) << error;
  for (const char* name : {"Kelora_Ahmad", "Kelora_Anna", "Kelora_Soren"}) {
    WriteFile(JoinPath(study, name), Fixture(std::string("languages/") + name));
  }
  const InFolder in(root);
  const std::vector<std::string> args = {"--share", "shared", "--key",
                                         "key.csv", "data"};
  const RunOutcome run = RunWith(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(SameBytes(testing::ReadBytes("key.csv"),
                        Golden("share/languages_key.csv")));
  const std::string summary =
      testing::ReadBytes(JoinPath("shared/data", kSharedSummary));
  EXPECT_TRUE(SameBytes(summary, Golden("share/languages_summary_data.csv")));
  const std::string description =
      testing::ReadBytes("shared/dataset_description.json");
  EXPECT_NE(description.find("{\"@type\": \"PropertyValue\", \"name\": "
                             "\"language\", \"description\": \"the language "
                             "the examination was run in, by its code"),
            std::string::npos);
  const std::string names[] = {
      "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF",
      "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7",
      "Anna",
      "Kov\xC3\xA1"
      "cs",
      "Kov\xE1"
      "cs",
      "S\xC3\xB8ren",
      "\xC3\x98"
      "deg\xC3\xA5rd",
      "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
      "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2"};
  for (const char* file : {kSharedSummary, kSharedTrials, kSharedPhases}) {
    const std::string bytes = testing::ReadBytes(JoinPath("shared/data", file));
    for (const std::string& name : names) {
      EXPECT_EQ(bytes.find(name), std::string::npos) << file << ": " << name;
    }
    const auto rows = ReadCsvRows(bytes, ',');
    ASSERT_GT(rows.size(), 1u);
    const auto column = std::find(rows[0].begin(), rows[0].end(), "language");
    ASSERT_NE(column, rows[0].end()) << file;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const std::string& language = rows[r][column - rows[0].begin()];
      EXPECT_TRUE(language == "hu" || language == "en" || language == "ar")
          << file << " row " << r << ": " << language;
    }
  }
  for (const std::string& name : names) {
    EXPECT_EQ(description.find(name), std::string::npos) << name;
  }

  // Again with the key: the same codes, no code added.
  const RunOutcome again = RunWith(args);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("(no code added)"), std::string::npos) << again.err;
  EXPECT_TRUE(SameBytes(testing::ReadBytes("key.csv"),
                        Golden("share/languages_key.csv")));
  EXPECT_TRUE(SameBytes(
      testing::ReadBytes(JoinPath("shared/data", kSharedSummary)), summary));
}

}  // namespace
}  // namespace kelora::report
