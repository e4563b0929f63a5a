// sim_test.cpp - kelora-sim's command line, and whole examinations run by it
// compared byte for byte with golden result files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "fake_file_layer.h"
#include "sim_args.h"
#include "simulate.h"

namespace kelora::sim {
namespace {

using kelora::testing::FakeFileLayer;
using kelora::testing::SameBytes;

// Checks two stages of the simulator: how a list of arguments becomes options or a one-line error,
// and which bytes an examination run with those options leaves in its result file. ParseSimArgs
// fills a ParseResult, whose options go to Simulate together with an in-memory FakeFileLayer, and
// the bytes stored there under the out name are compared with a golden file. Hooks on the layer
// let a test refuse writes or look at the file after a write. A layer is created anew for every
// run, so write numbers start again at zero and no earlier result file is present unless the test
// puts one there.
struct BadArgs {
  std::vector<std::string> args;
  // Part of the message that must appear, not the whole of it: a row may pin just the flag's name
  // or the full wording.
  const char* error_part;
};

// Valid flags surround the broken one in the rows after the first, so the refusal can be traced to
// a single rule.
TEST(SimArgs, RefusesBadArguments) {
  // The empty list lacks all the required flags, and the expected message is the one about --seed.
  // 65536 and 0x10000 are the same number in two notations, one above 0xFFFF, the largest seed the
  // tests run with.
  const BadArgs cases[] = {
      {{}, "--seed is required"},
      {{"--seed", "1", "--answers", "c"}, "--out is required"},
      {{"--seed", "1", "--out", "f"}, "--answers is required"},
      {{"--seed", "65536", "--answers", "c", "--out", "f"}, "--seed"},
      {{"--seed", "-1", "--answers", "c", "--out", "f"}, "--seed"},
      {{"--seed", "0x10000", "--answers", "c", "--out", "f"}, "--seed"},
      {{"--seed", "12a", "--answers", "c", "--out", "f"}, "--seed"},
      {{"--seed", "1", "--answers", "cx", "--out", "f"}, "--answers"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--rt", "5.5"}, "--rt"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--date",
        "2024-13-01T00:00:00"},
       "--date"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--date", "2024-03-07"},
       "--date"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--stop-after", "x"},
       "--stop-after"},
      {{"--seed", "1", "--answers", "c", "--out"}, "--out needs a value"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--bogus", "1"},
       "unknown argument '--bogus'"},
      // Names the header line would cut short or break apart.
      {{"--seed", "1", "--answers", "c", "--out", "f", "--participant",
        std::string(50, 'P')},
       "--participant takes at most 49 characters, this one has 50"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--experimenter",
        std::string(60, 'E')},
       "--experimenter takes at most 49"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--participant",
        "P1\r\nKelora - Acq. Equiv."},
       "--participant must not hold control characters"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--experimenter",
        "Lab\t2"},
       "--experimenter must not hold control characters"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--language", "en_US"},
       "--language must be a language code such as en, de or sr-Latn: "
       "'en_US'"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--language", ""},
       "--language must be a language code"},
      {{"--seed", "1", "--answers", "c", "--out", "f", "--language"},
       "--language needs a value"},
  };
  for (const BadArgs& c : cases) {
    const ParseResult result = ParseSimArgs(c.args);
    EXPECT_FALSE(result.options.has_value()) << c.error_part;
    // Looking for the part is what ties a refusal to its reason; without it a row would also pass
    // when refused for some unrelated rule.
    EXPECT_NE(result.error.find(c.error_part), std::string::npos)
        << result.error;
    // The participant row with CR LF inside its value gives this check its bite: a message that
    // repeated such a value raw would spread over two lines.
    EXPECT_EQ(result.error.find('\n'), std::string::npos);  // one line
  }
}

TEST(SimArgs, AcceptsTheFullForm) {
  const ParseResult result = ParseSimArgs(
      {"--seed", "0x1234", "--answers", "cwc", "--stop-after", "7",
       "--participant", "P017", "--experimenter", "Lab2", "--date",
       "2024-03-07T09:05:02", "--rt", "1532", "--out", "Kelora_P017"});
  // ASSERT rather than EXPECT, because the next line dereferences the optional and must not run
  // when parsing was refused.
  ASSERT_TRUE(result.options.has_value()) << result.error;
  const SimOptions& o = *result.options;
  // The 0x prefix selects hexadecimal: "0x1234" is 4660, not a decimal number with a stray letter
  // as in the refused "12a".
  EXPECT_EQ(o.seed, 0x1234);
  EXPECT_EQ(o.answers, "cwc");
  EXPECT_EQ(o.stop_after, 7u);
  EXPECT_EQ(o.participant, "P017");
  EXPECT_EQ(o.experimenter, "Lab2");
  ASSERT_TRUE(o.date.has_value());
  // The hour was typed "09", so a leading zero must not turn the field into an octal number.
  EXPECT_EQ(o.date->hour, 9);
  EXPECT_EQ(o.reaction_time_ms, 1532u);
  EXPECT_EQ(o.out, "Kelora_P017");
  // Help is accepted alone, although the required --seed, --answers and --out are absent.
  EXPECT_TRUE(ParseSimArgs({"--help"}).help);
  // The longest names the header takes whole, letters of code page 1250
  // included: typed in UTF-8 ("\xC5\x91" is "ő"), kept in code page 1250.
  std::string typed;
  // Each letter is two bytes as typed, so the name has 98 bytes but 49 characters. It passes only
  // if the limit of 49 counts characters; a count of typed bytes would refuse it.
  for (int k = 0; k < 49; ++k) typed += "\xC5\x91";
  const ParseResult names =
      ParseSimArgs({"--seed", "1", "--answers", "c", "--out", "f",
                    "--participant", typed, "--experimenter", typed});
  ASSERT_TRUE(names.options.has_value()) << names.error;
  // Two typed bytes become the single byte 0xF5, so 98 bytes shrink to 49.
  EXPECT_EQ(names.options->participant, std::string(49, '\xF5'));
  EXPECT_EQ(names.options->experimenter, std::string(49, '\xF5'));
}

// No --language is given here, which is the case where names are converted to code page 1250 and
// letters outside it are refused.
TEST(SimArgs, NamesAsTypedInCodePage1250) {
  struct Case {
    const char* flag;
    std::string typed;
    std::string kept;  // code page 1250; empty: refused
    // Left empty in rows that are accepted, where it isn't looked at.
    const char* error_part;
  };
  // Literals are split after some escapes because a hex escape swallows every hex digit that
  // follows: in "\xA1cs" the c would be taken as part of the number. The participant may not hold
  // / or : while the experimenter may, as only the participant becomes part of a file name. That
  // name takes the first 39 characters, so the dot that ends 39 x's plus "rest.", the 44th
  // character, is allowed.
  const Case cases[] = {
      {"--participant",
       "Kov\xC3\xA1"
       "cs \xC3\x96"
       "d\xC3\xB6n",
       "Kov\xE1"
       "cs \xD6"
       "d\xF6n",
       ""},
      {"--experimenter", "Sz\xC5\x91ke \xE2\x80\x9EGr\xC3\xA9ta\xE2\x80\x9D",
       "Sz\xF5ke \x84Gr\xE9ta\x94", ""},
      {"--experimenter", "Lab 2/B: \"x\"", "Lab 2/B: \"x\"", ""},
      {"--participant",
       "\xD0\x96"
       "enya",
       "",
       "--participant holds U+0416 '\xD0\x96', which code page 1250, the "
       "result file's, cannot write"},
      {"--experimenter", "Lab \xF0\x9F\x98\x80", "", "U+1F600"},
      {"--participant",
       "Kov\xE1"
       "cs",
       "",
       "--participant is no UTF-8 text: a byte 0xE1 begins no UTF-8 character"},
      {"--participant", "P1/../x", "", "must not hold \\, / or :"},
      {"--participant", "C:P1", "", "must not hold \\, / or :"},
      {"--participant", "P1?", "", "must not hold any of * ? \" < > |"},
      {"--participant", "P1.", "",
       "must not end in a dot or a blank within its first 39 characters"},
      {"--participant", "P1 ", "", "must not end in a dot or a blank"},
      {"--participant", std::string(39, 'x') + "rest.",
       std::string(39, 'x') + "rest.", ""},
      // What a spreadsheet would run as a formula, from the tables.
      {"--participant", "=1+1", "",
       "--participant must not begin with =: a "
       "spreadsheet takes a name that begins with = + - or @ for a formula"},
      {"--participant", "+36", "", "must not begin with +"},
      {"--participant", "-P1", "", "must not begin with -"},
      {"--experimenter", "@Lab", "", "--experimenter must not begin with @"},
      {"--experimenter", "=Lab", "", "--experimenter must not begin with ="},
      {"--participant", "P-1 =x", "P-1 =x", ""},
      {"--experimenter", "Lab +2", "Lab +2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const ParseResult result = ParseSimArgs(
        {"--seed", "1", "--answers", "c", "--out", "f", c.flag, c.typed});
    // An empty kept text marks a refusal, so this table can't express a name that is accepted and
    // empty.
    if (c.kept.empty()) {
      EXPECT_FALSE(result.options.has_value());
      EXPECT_NE(result.error.find(c.error_part), std::string::npos)
          << result.error;
      // A refused row has no options to compare, so the dereferences below must be skipped.
      continue;
    }
    ASSERT_TRUE(result.options.has_value()) << result.error;
    // The flag is wrapped in a std::string so that the comparison is of characters; == between a
    // char pointer and a literal would compare addresses.
    EXPECT_EQ(std::string(c.flag) == "--participant"
                  ? result.options->participant
                  : result.options->experimenter,
              c.kept);
  }
}

std::string ReadGolden(const std::string& name) {
  // The explicit std::string makes + join text instead of acting on raw character arrays. The name
  // may carry a subfolder, as in "languages/complete_en_seed1234.txt".
  return kelora::testing::ReadBytes(std::string(KELORA_GOLDEN_DIR) + "/" +
                                    name);
}

// Outside Hungarian a name in any script is kept as typed, in UTF-8, and
// the other rules count its characters; --language may come before or after
// the names.
TEST(SimArgs, NamesInAnyScriptOutsideHungarian) {
  struct Case {
    const char* language;
    const char* flag;
    std::string typed;
    const char* error_part;  // empty: kept as typed
  };
  // 49 characters in 98 bytes of UTF-8. One more letter makes 100 bytes, and the message expected
  // for it says 50, so the limit is in characters here too.
  std::string cyrillic_49;
  for (int k = 0; k < 49; ++k) cyrillic_49 += "\xD0\x96";
  const Case cases[] = {
      {"en", "--participant",
       "S\xC3\xB8ren \xC3\x98"
       "deg\xC3\xA5rd",
       ""},
      {"ru", "--experimenter", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", ""},
      {"ar", "--participant", "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF", ""},
      {"el", "--participant", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", ""},
      {"fr", "--experimenter", "H\xC3\xA9l\xC3\xA8ne \xF0\x9F\x98\x80", ""},
      {"ru", "--participant", cyrillic_49, ""},
      {"ru", "--participant", cyrillic_49 + "\xD0\x96",
       "--participant takes at most 49 characters, this one has 50"},
      {"en", "--participant",
       "Kov\xE1"
       "cs",
       "--participant is no UTF-8 text: a byte 0xE1 begins no UTF-8 character"},
      {"ru", "--participant", "\xD0\x98/x", "must not hold \\, / or :"},
      {"ru", "--participant", "\xD0\x98.", "must not end in a dot"},
      {"ar", "--experimenter", "=\xD8\xA3", "must not begin with ="},
      {"ru", "--experimenter", "\xD0\x98\n", "must not hold control"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A name can only be judged once the language is known. With the name first, a parser that
    // checked it on the spot would still apply the code page 1250 rule and refuse the Cyrillic
    // rows.
    for (const bool language_first : {true, false}) {
      std::vector<std::string> args = {"--seed", "1",     "--answers",
                                       "c",      "--out", "f"};
      const std::vector<std::string> name = {c.flag, c.typed};
      const std::vector<std::string> language = {"--language", c.language};
      // Both ends of a range must come from the same vector, so the two conditions in each insert
      // have to agree. This insert adds the flag that comes first, the next one the other.
      args.insert(args.end(), language_first ? language.begin() : name.begin(),
                  language_first ? language.end() : name.end());
      args.insert(args.end(), language_first ? name.begin() : language.begin(),
                  language_first ? name.end() : language.end());
      const ParseResult result = ParseSimArgs(args);
      if (*c.error_part != '\0') {
        EXPECT_FALSE(result.options.has_value());
        EXPECT_NE(result.error.find(c.error_part), std::string::npos)
            << result.error;
        continue;
      }
      ASSERT_TRUE(result.options.has_value()) << result.error;
      EXPECT_EQ(result.options->language, c.language);
      // The kept name equals the typed bytes, with no conversion, unlike the code page 1250 case.
      EXPECT_EQ(std::string(c.flag) == "--participant"
                    ? result.options->participant
                    : result.options->experimenter,
                c.typed);
    }
  }
}

struct GoldenCase {
  const char* golden;
  std::vector<std::string> args;
  // Expected value of the outcome's completed flag; false for a run that --stop-after ends early.
  bool completed;
};

// The examination of complete_seed1234.txt: wrong answers spread over the
// phases (one late in a phase, a criterion met across a block boundary).
std::vector<std::string> CompleteSeed1234Args() {
  // Positions matter to callers: the English test overwrites elements 5 and 7, the values of
  // --participant and --experimenter. The answer literals have no commas between them, so they
  // join into the single element 3; a comma there would shift everything after it.
  return {"--seed",
          "0x1234",
          "--answers",
          "cccc"
          "cwcccc"
          "wcccccc"
          "ccccccwcccccccc"
          "cccccccccc"
          "cccccccccccwcccccccccccc"
          "wcwccwcccccccccccccccccccccccccccccccc"
          "cccccccccwc",
          "--participant",
          "P017",
          "--experimenter",
          "Lab2",
          "--date",
          "2024-03-07T09:05:02",
          "--rt",
          "1532",
          "--out",
          "Kelora_P017"};
}

// Golden examinations: a complete one, an early end, and a second
// examination appended to an early-ended file.
TEST(SimGolden, WholeExaminations) {
  const GoldenCase cases[] = {
      {"complete_seed1234.txt", CompleteSeed1234Args(), true},
      {"early_end_seed1.txt",
       {"--seed", "1", "--answers", "wccccwcc", "--stop-after", "9",
        "--participant",
        "Kov\xC3\xA1"
        "cs \xC3\x96"
        "d\xC3\xB6n",
        "--experimenter", "", "--date", "2025-01-01T00:00:00", "--out",
        "Kelora_x"},
       false},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    const ParseResult parsed = ParseSimArgs(c.args);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    // Created inside the loop so that a row starts without a result file; a second examination
    // under an existing name would be appended.
    FakeFileLayer files;
    const SimOutcome outcome = Simulate(*parsed.options, files);
    EXPECT_TRUE(outcome.opened);
    // Ending early is no write failure: the second row expects completed to be false while this
    // flag is false as well.
    EXPECT_FALSE(outcome.write_failed);
    EXPECT_EQ(outcome.completed, c.completed);
    EXPECT_TRUE(
        SameBytes(files.files[parsed.options->out], ReadGolden(c.golden)));
  }
}

// The same examinations in English and in Arabic, with names in other
// scripts: the title line names the language and "UTF-8", the names are
// UTF-8, and every byte after the names is the Hungarian examination's.
TEST(SimGolden, WholeExaminationsInOtherLanguages) {
  // Starting from the Hungarian arguments keeps seed, answers, date and reaction time identical,
  // which is what allows the bytes after the names to be compared below.
  std::vector<std::string> english = CompleteSeed1234Args();
  english[5] =
      "S\xC3\xB8ren \xC3\x98"
      "deg\xC3\xA5rd";  // --participant
  english[7] =          // --experimenter
      "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD "
      "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";
  english.insert(english.end(), {"--language", "en"});
  const struct {
    const char* golden;
    // Golden file of the Hungarian run with the same seed, answers, stop and date.
    const char* hungarian;
    std::vector<std::string> args;
    bool completed;
  } cases[] = {
      {"languages/complete_en_seed1234.txt", "complete_seed1234.txt", english,
       true},
      {"languages/early_end_ar_seed1.txt",
       "early_end_seed1.txt",
       {"--seed", "1", "--answers", "wccccwcc", "--stop-after", "9",
        "--language", "ar", "--participant", "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF",
        "--experimenter", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", "--date",
        "2025-01-01T00:00:00", "--out",
        "Kelora_\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    const ParseResult parsed = ParseSimArgs(c.args);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    FakeFileLayer files;
    const SimOutcome outcome = Simulate(*parsed.options, files);
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.write_failed);
    EXPECT_EQ(outcome.completed, c.completed);
    // Expected for the first row too, whose file name is plain ASCII, so the encoding follows from
    // the language and not from the letters in the name.
    EXPECT_EQ(files.encodings[parsed.options->out], NameEncoding::Utf8);
    const std::string& bytes = files.files[parsed.options->out];
    const std::string golden = ReadGolden(c.golden);
    EXPECT_TRUE(SameBytes(bytes, golden));
    // From the date line on, the Hungarian examination's bytes.
    const std::string hungarian = ReadGolden(c.hungarian);
    // The date line is the first one that begins with "20", as in "2024.03.07", and adding 2 steps
    // over the CR LF before it. The offsets are searched separately because title and names differ
    // in length between the two files.
    const std::size_t date = golden.find("\r\n20") + 2;
    const std::size_t hungarian_date = hungarian.find("\r\n20") + 2;
    // Comparing the two golden files is enough, since the bytes just written were already found
    // equal to the first of them.
    EXPECT_TRUE(
        SameBytes(golden.substr(date), hungarian.substr(hungarian_date)));
  }
}

struct FullDiskCase {
  const char* label;
  std::size_t first_short_write;  // the write that takes only 5 bytes
  std::size_t refused_after;      // how many writes after it take nothing
};

// A disk that fills during the examination and frees again: one write takes
// only 5 bytes, the next ones nothing, then every write is taken. The file is
// a prefix of the golden examination after every write, and the golden
// examination itself at the end.
TEST(SimGolden, DiskFullForAWhileLeavesNoTornLine) {
  // Write numbers count from zero, so 16 is the seventeenth write. A refused_after of 0 means the
  // very next write is taken again.
  const FullDiskCase cases[] = {
      {"in the third trial's record", 16, 2},  // as a short stall
      {"in the header", 2, 0},
      {"in a phase header", 21, 9},
      {"through forty writes", 30, 40},
  };
  const std::string golden = ReadGolden("complete_seed1234.txt");
  const ParseResult parsed = ParseSimArgs(CompleteSeed1234Args());
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  for (const FullDiskCase& c : cases) {
    SCOPED_TRACE(c.label);
    FakeFileLayer files;
    // For the row with 16 and 2, write 16 takes at most 5 bytes, writes 17 and 18 take none, and
    // from 19 on everything is taken.
    files.accept = [&c](std::size_t n, std::string_view bytes) -> std::size_t {
      if (n == c.first_short_write)
        return std::min<std::size_t>(5, bytes.size());
      // With refused_after 0 this range is empty, so only the short write itself is disturbed.
      if (n > c.first_short_write && n <= c.first_short_write + c.refused_after)
        return 0;
      return bytes.size();
    };
    std::size_t writes_seen = 0;
    // Runs during the examination, so a line written out of order is caught at that moment, even
    // if the final file came out right.
    files.after_write = [&](const std::string& file) {
      ++writes_seen;
      // A failed ASSERT leaves only this callback, not the test; the examination goes on.
      ASSERT_LE(file.size(), golden.size());
      // The golden text is cut to the length written so far: a file that stops in the middle of a
      // line passes, one with a gap or a later piece ahead of an owed one doesn't.
      EXPECT_TRUE(SameBytes(file, golden.substr(0, file.size())));
    };
    const SimOutcome outcome = Simulate(*parsed.options, files);
    // Guards against a row that tests nothing: write 30 has happened only when at least 31 writes
    // were seen.
    ASSERT_GT(writes_seen, c.first_short_write) << "the short write came";
    EXPECT_TRUE(outcome.completed);
    // SubjectFile's own write_failed() stays set after a successful retry; the outcome's flag must
    // be false once the owed bytes have been written.
    EXPECT_FALSE(outcome.write_failed);  // nothing is missing in the end
    EXPECT_TRUE(SameBytes(files.files[parsed.options->out], golden));
  }
}

TEST(SimGolden, SecondExaminationAppendsAfterOpenLine) {
  FakeFileLayer files;
  const std::string early = ReadGolden("early_end_seed1.txt");
  // Placing the golden file under the same name as options.out makes the run find an earlier
  // examination there.
  files.files["Kelora_x"] = early;
  SimOptions options;
  options.seed = 0xFFFF;
  // Zero stops before any answer is used, which is why no answers are set; the first trial's
  // opening is still written.
  options.stop_after = 0;
  options.participant = "P";
  options.date = LocalTime{2025, 1, 1, 0, 0, 0};
  options.out = "Kelora_x";
  const SimOutcome outcome = Simulate(options, files);
  EXPECT_FALSE(outcome.completed);
  const std::string& bytes = files.files["Kelora_x"];
  // Must hold before the slices below: a start position past the end makes substr throw. The last
  // slice is 55 bytes: four pair lines of 5, the phase header of 21 and the trial opening of 14.
  ASSERT_GT(bytes.size(), early.size());
  EXPECT_EQ(bytes.substr(0, early.size()), early);  // earlier bytes unchanged
  // The early end left its last trial line open; the new header's CR LF
  // closes it.
  EXPECT_EQ(early.substr(early.size() - 14, 5), "Trial");
  // 22 bytes are the CR LF plus the 20 characters of the title. The 14 used just above is the
  // length of a trial opening such as "Trial   1 1,r ", which has no line end of its own.
  EXPECT_EQ(bytes.substr(early.size(), 22), "\r\nKelora - Acq. Equiv.");
  // Seed 0xFFFF: initial pairs; it stops right after the first opening.
  EXPECT_EQ(
      bytes.substr(bytes.size() - 55),
      "1,2\r\n3,4\r\n5,6\r\n7,8\r\n----- PHASE 1 -----\r\nTrial   1 1,r ");
}

}  // namespace
}  // namespace kelora::sim
