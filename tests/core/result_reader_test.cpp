// result_reader_test.cpp - reading result files back: every golden
// examination is rewritten byte for byte from what was read, and each way a
// line can break the format skips its examination with the right line.
#include "result_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fake_file_layer.h"
#include "subject_file.h"

namespace kelora {
namespace {

using testing::FakeFileLayer;

std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(KELORA_GOLDEN_DIR) + "/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing golden file " << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The assignment whose pair lines are these pairs.
SoundAssignment AssignmentOf(const SoundPairs& pairs) {
  SoundAssignment assignment;
  for (unsigned p = 0; p < 4; ++p) {
    for (unsigned q = p; q < 4; ++q) {
      const auto [a, b] = assignment.Pair(q);
      if (std::min(a, b) == std::min(pairs[p].first, pairs[p].second)) {
        assignment.ExchangePairs(p, q);
        break;
      }
    }
    if (assignment.Pair(p).first != pairs[p].first) {
      assignment.ExchangeMembers(p);
    }
  }
  return assignment;
}

// Writes the examinations again with the program's own writer.
std::string Rewrite(const std::vector<Examination>& exams) {
  FakeFileLayer files;
  SubjectFile subject(files);
  EXPECT_TRUE(subject.Open("f"));
  for (const Examination& exam : exams) {
    subject.WriteExaminationHeader(exam.language, exam.participant,
                                   exam.experimenter);
    if (!exam.date) continue;
    files.now = *exam.date;
    subject.WriteDateBlock(AssignmentOf(*exam.sound_pairs));
    std::uint32_t phase = 0;
    for (const TrialRecord& t : exam.trials) {
      if (t.phase != phase) subject.WritePhaseHeader(PhaseAt(t.phase - 1));
      phase = t.phase;
      subject.WriteTrialOpening(t.trial, t.stimulus, SideLetter(t.target));
      subject.WriteResponseRecord(t.chosen, t.correct, t.test_item,
                                  t.reaction_time_ms.value_or(100000));
    }
    if (exam.open_trial) {
      const OpenTrial& t = *exam.open_trial;
      if (t.phase != phase) subject.WritePhaseHeader(PhaseAt(t.phase - 1));
      subject.WriteTrialOpening(t.trial, t.stimulus, SideLetter(t.target));
    }
  }
  return files.files["f"];
}

std::vector<std::uint32_t> TrialsPerPhase(const Examination& exam) {
  std::vector<std::uint32_t> counts(exam.phases_started, 0);
  for (const TrialRecord& t : exam.trials) ++counts[t.phase - 1];
  return counts;
}

TEST(ResultReader, GoldenExaminationsRewriteByteForByte) {
  const std::string complete = ReadGolden("complete_seed1234.txt");
  const std::string early = ReadGolden("early_end_seed1.txt");
  for (const std::string& bytes : {complete, early, early + complete}) {
    const ReadResult read = ReadResultFile(bytes);
    EXPECT_TRUE(read.is_result_file);
    EXPECT_TRUE(read.errors.empty()) << read.errors[0].message;
    EXPECT_EQ(Rewrite(read.examinations), bytes);
  }
}

// experimenter_line_end.txt is complete_seed1234.txt as the program wrote it
// when aa.cfg held "Lab2" and a line break: an empty line between the
// experimenter's line and the date. It reads as the clean file, with one
// warning at that line; so do two such lines, and an examination after it.
// A file of one participant examined in several languages: each
// examination's title line tells its language and its names' encoding, an
// old title line is Hungarian in code page 1250, and the whole file is
// rewritten byte for byte from what was read.
TEST(ResultReader, ExaminationsInSeveralLanguages) {
  const std::string bytes = ReadGolden("early_end_seed1.txt") +
                            ReadGolden("languages/complete_en_seed1234.txt") +
                            ReadGolden("languages/early_end_ar_seed1.txt") +
                            ReadGolden("complete_seed1234.txt");
  const ReadResult read = ReadResultFile(bytes);
  ASSERT_TRUE(read.errors.empty()) << read.errors[0].message;
  EXPECT_TRUE(read.warnings.empty());
  ASSERT_EQ(read.examinations.size(), 4u);
  const struct {
    const char* language;
    NameEncoding names;
    std::string participant;  // UTF-8
    std::string experimenter;
    bool completed;
  } expected[] = {
      {"hu", NameEncoding::CodePage1250,
       "Kov\xC3\xA1"
       "cs \xC3\x96"
       "d\xC3\xB6n",
       "", false},
      {"en", NameEncoding::Utf8,
       "S\xC3\xB8ren \xC3\x98"
       "deg\xC3\xA5rd",
       "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD "
       "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2",
       true},
      {"ar", NameEncoding::Utf8, "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF",
       "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", false},
      {"hu", NameEncoding::CodePage1250, "P017", "Lab2", true},
  };
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Examination& exam = read.examinations[k];
    EXPECT_EQ(exam.index, k + 1);
    EXPECT_EQ(exam.language, expected[k].language);
    EXPECT_EQ(exam.names, expected[k].names);
    EXPECT_EQ(NameInUtf8(exam, exam.participant), expected[k].participant);
    EXPECT_EQ(NameInUtf8(exam, exam.experimenter), expected[k].experimenter);
    EXPECT_EQ(exam.completed, expected[k].completed);
  }
  EXPECT_EQ(Rewrite(read.examinations), bytes);
}

// A name that is no UTF-8 where the title line says UTF-8 skips its
// examination, as any line that breaks the format; the others are read.
TEST(ResultReader, NameThatIsNoUtf8SkipsItsExamination) {
  const std::string english = ReadGolden("languages/complete_en_seed1234.txt");
  const std::string complete = ReadGolden("complete_seed1234.txt");
  for (const char* label : {"Subject ID: ", "Experimenter: "}) {
    SCOPED_TRACE(label);
    std::string broken = english;
    const std::size_t at = broken.find(label) + std::string(label).size();
    broken[at] = '\xF8';  // code page 1250's "ř", no UTF-8
    const std::string file = complete + broken + complete;
    const ReadResult read = ReadResultFile(file);
    ASSERT_EQ(read.errors.size(), 1u);
    const std::size_t name_at = complete.size() + at;
    EXPECT_EQ(read.errors[0].line,
              1 + std::count(file.begin(), file.begin() + name_at, '\n'));
    EXPECT_NE(read.errors[0].message.find("examination 2 skipped: the"),
              std::string::npos)
        << read.errors[0].message;
    EXPECT_NE(read.errors[0].message.find("name is no UTF-8"),
              std::string::npos);
    ASSERT_EQ(read.examinations.size(), 2u);
    EXPECT_EQ(read.examinations[1].index, 3u);
  }
  // The same bytes under an old title line are code page 1250.
  std::string old = english;
  old.replace(2, std::string("Kelora - Acq. Equiv. (en, UTF-8)").size(),
              "Kelora - Acq. Equiv.");
  const ReadResult read = ReadResultFile(old);
  ASSERT_EQ(read.examinations.size(), 1u);
  EXPECT_EQ(read.examinations[0].language, "hu");
  EXPECT_EQ(NameInUtf8(read.examinations[0], "S\xC3\xB8"), "S\xC4\x82\xC2\xB8");
}

TEST(ResultReader, LineEndAfterTheExperimenterIsReadPast) {
  const std::string clean = ReadGolden("complete_seed1234.txt");
  const std::string faulty = ReadGolden("experimenter_line_end.txt");
  const std::string marker = "Experimenter: Lab2\r\n";
  std::string two_empty = clean;
  two_empty.insert(two_empty.find(marker) + marker.size(), "\r\n\n");
  struct Case {
    const char* name;
    std::string bytes;
    std::string rewritten;
    std::size_t warning_line;
  };
  const Case cases[] = {
      {"one empty line", faulty, clean, 5},
      {"two, one with a bare LF", two_empty, clean, 5},
      {"as the second examination", clean + faulty, clean + clean,
       5 + static_cast<std::size_t>(
               std::count(clean.begin(), clean.end(), '\n'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult read = ReadResultFile(c.bytes);
    EXPECT_TRUE(read.errors.empty()) << read.errors[0].message;
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0].line, c.warning_line);
    EXPECT_EQ(read.warnings[0].message.find(
                  "examination " + std::to_string(read.examinations.size()) +
                  ": an empty line after the experimenter's name"),
              0u)
        << read.warnings[0].message;
    EXPECT_EQ(read.examinations.back().experimenter, "Lab2");
    EXPECT_TRUE(read.examinations.back().completed);
    EXPECT_EQ(Rewrite(read.examinations), c.rewritten);
  }
  EXPECT_TRUE(ReadResultFile(clean).warnings.empty());
}

TEST(ResultReader, CompleteExamination) {
  const ReadResult read = ReadResultFile(ReadGolden("complete_seed1234.txt"));
  ASSERT_EQ(read.examinations.size(), 1u);
  const Examination& exam = read.examinations[0];
  EXPECT_EQ(exam.index, 1u);
  EXPECT_EQ(exam.first_line, 2u);
  EXPECT_EQ(exam.participant, "P017");
  EXPECT_EQ(exam.experimenter, "Lab2");
  ASSERT_TRUE(exam.date.has_value());
  EXPECT_EQ(exam.date->year, 2024);
  EXPECT_EQ(exam.date->second, 2);
  const SoundPairs pairs{{{5, 6}, {8, 7}, {2, 1}, {3, 4}}};
  EXPECT_EQ(exam.sound_pairs, pairs);
  EXPECT_TRUE(exam.completed);
  EXPECT_FALSE(exam.open_trial.has_value());
  // The answer pattern of the golden run: wrong answers at the second trial
  // of phase 2, the first of phase 3, the seventh of phase 4, the twelfth of
  // phase 6, and the first, third, sixth and last of the test phase.
  EXPECT_EQ(TrialsPerPhase(exam),
            (std::vector<std::uint32_t>{4, 6, 7, 15, 10, 24, 48}));
  std::size_t wrong = 0, test_items = 0;
  for (const TrialRecord& t : exam.trials) {
    wrong += t.correct ? 0 : 1;
    test_items += t.test_item ? 1 : 0;
    EXPECT_EQ(t.reaction_time_ms, 1532u);
  }
  EXPECT_EQ(wrong, 8u);
  EXPECT_FALSE(exam.trials.back().correct);
  EXPECT_EQ(test_items, 12u);
  EXPECT_EQ(exam.trials.front().line, 12u);
  EXPECT_EQ(exam.trials.back().line, 131u);
}

TEST(ResultReader, EarlyEndKeepsItsOpenTrial) {
  const std::string early = ReadGolden("early_end_seed1.txt");
  const ReadResult read =
      ReadResultFile(early + ReadGolden("early_end_seed1.txt"));
  ASSERT_EQ(read.examinations.size(), 2u);
  for (const Examination& exam : read.examinations) {
    SCOPED_TRACE(exam.index);
    EXPECT_EQ(exam.participant,
              "Kov\xE1"
              "cs \xD6"
              "d\xF6n");
    EXPECT_EQ(exam.experimenter, "");
    EXPECT_TRUE(exam.reached_names);
    EXPECT_FALSE(exam.completed);
    EXPECT_EQ(exam.phases_started, 2u);
    EXPECT_EQ(TrialsPerPhase(exam), (std::vector<std::uint32_t>{5, 4}));
    ASSERT_TRUE(exam.open_trial.has_value());
    EXPECT_EQ(exam.open_trial->phase, 2u);
    EXPECT_EQ(exam.open_trial->trial, 5u);
    EXPECT_EQ(exam.open_trial->stimulus, 1);
    EXPECT_EQ(exam.open_trial->target, Side::Right);
  }
  // The second examination's header closed the first one's open line.
  EXPECT_EQ(read.examinations[0].open_trial->line, 22u);
  EXPECT_EQ(read.examinations[1].first_line, 23u);
}

TEST(ResultReader, EndsAtEveryLineOfTheBeginning) {
  // The file as it stands after each piece the program writes before the
  // first answer: all of them are early ends, none is an error.
  const std::string early = ReadGolden("early_end_seed1.txt");
  std::size_t lines = 0;
  for (std::size_t at = early.find("\r\n"); at != std::string::npos;
       at = early.find("\r\n", at + 2)) {
    if (++lines < 2) continue;  // the title line at least
    if (lines > 11) break;      // up to the phase header
    const ReadResult read = ReadResultFile(early.substr(0, at + 2));
    SCOPED_TRACE(lines);
    ASSERT_TRUE(read.errors.empty()) << read.errors[0].message;
    ASSERT_EQ(read.examinations.size(), 1u);
    const Examination& exam = read.examinations[0];
    EXPECT_EQ(exam.reached_names, lines >= 4);
    EXPECT_EQ(exam.date.has_value(), lines >= 6);
    EXPECT_EQ(exam.sound_pairs.has_value(), lines >= 10);
    EXPECT_EQ(exam.phases_started, lines >= 11 ? 1u : 0u);
    EXPECT_TRUE(exam.trials.empty());
  }
}

TEST(ResultReader, BareLineFeedsAreTaken) {
  std::string golden = ReadGolden("complete_seed1234.txt");
  std::string lf_only;
  for (char c : golden) {
    if (c != '\r') lf_only += c;
  }
  const ReadResult read = ReadResultFile(lf_only);
  EXPECT_TRUE(read.errors.empty());
  EXPECT_EQ(Rewrite(read.examinations), golden);
}

TEST(ResultReader, TrialNumbersAndTimesBeyondTheirFields) {
  // Phase 1 with 10 000 wrong answers: the trial field wraps to 0000, and
  // the reader goes on counting. Times of 100 000 ms or more keep only five
  // digits; a zero-filled field shows it.
  FakeFileLayer files;
  SubjectFile subject(files);
  ASSERT_TRUE(subject.Open("f"));
  subject.WriteExaminationHeader("P", "E");
  subject.WriteDateBlock(SoundAssignment());
  subject.WritePhaseHeader(PhaseAt(0));
  for (std::uint32_t k = 1; k <= 10000; ++k) {
    subject.WriteTrialOpening(k, 1, 'r');
    subject.WriteResponseRecord(Side::Left, false, false, 700);
  }
  const std::uint32_t times[] = {0, 99999, 100250, 123456};
  std::uint32_t k = 10001;
  for (std::uint32_t ms : times) {
    subject.WriteTrialOpening(k++, 1, 'r');
    subject.WriteResponseRecord(Side::Right, true, false, ms);
  }
  const ReadResult read = ReadResultFile(files.files["f"]);
  ASSERT_TRUE(read.errors.empty()) << read.errors[0].message;
  const std::vector<TrialRecord>& trials = read.examinations[0].trials;
  ASSERT_EQ(trials.size(), 10004u);
  EXPECT_EQ(trials[9999].trial, 10000u);
  EXPECT_EQ(trials[10003].trial, 10004u);
  EXPECT_EQ(trials[10000].reaction_time_ms, 0u);
  EXPECT_EQ(trials[10001].reaction_time_ms, 99999u);
  EXPECT_EQ(trials[10002].reaction_time_ms, std::nullopt);  // "00250"
  EXPECT_EQ(trials[10003].reaction_time_ms, 23456u);        // cannot tell
}

struct NotResultCase {
  const char* name;
  std::string bytes;
};

TEST(ResultReader, NotAResultFile) {
  const NotResultCase cases[] = {
      {"empty", ""},
      {"aa.cfg", "Lab2"},
      {"a sound file", std::string("RIFF\x24\x08\0\0WAVEfmt ", 16)},
      {"no empty first line",
       "Kelora - Acq. Equiv.\r\nSubject ID: P\r\nExperimenter: E\r\n"},
      {"title misspelt", "\r\nKelora - Acq Equiv.\r\nSubject ID: P\r\n"},
  };
  for (const NotResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult read = ReadResultFile(c.bytes);
    EXPECT_FALSE(read.is_result_file);
    EXPECT_TRUE(read.examinations.empty());
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0].line, 1u);
    EXPECT_NE(read.errors[0].message.find("not a result file"),
              std::string::npos);
  }
}

// The lines of a result file without their CR LF; the last one is kept
// without a line end when the file has none.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = bytes.find("\r\n", start)) != std::string::npos;
       start = at + 2) {
    lines.push_back(bytes.substr(start, at - start));
  }
  lines.push_back(bytes.substr(start));
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    bytes += lines[k];
    if (k + 1 < lines.size()) bytes += "\r\n";
  }
  return bytes;
}

struct CorruptCase {
  const char* name;
  std::size_t line;        // 1-based line to replace, 0: none
  const char* text;        // its new text
  bool drop;               // remove the line instead
  std::size_t error_line;  // where the error is reported
  const char* message_part;
};

std::ostream& operator<<(std::ostream& out, const CorruptCase& c) {
  return out << c.name;
}

class ResultReaderCorrupt : public ::testing::TestWithParam<CorruptCase> {};

// Each case breaks one line of the early-ended golden examination (see
// early_end_seed1.txt: phase 1 on lines 11 to 16, phase 2 from line 17, the
// open trial on line 22).
const CorruptCase kCorruptCases[] = {
    {"participant label", 3, "Subject: P", false, 3, "Subject ID: "},
    {"experimenter line missing", 4, "", true, 4, "Experimenter: "},
    {"date month 13", 5, "2025.13.01", false, 5, "date line"},
    {"date with blanks", 5, "2025. 1.01", false, 5, "date line"},
    {"date with dashes", 5, "2025-01-01", false, 5, "date line"},
    {"time label", 6, "time: 00:00:00", false, 6, "time line"},
    {"time 24:00", 6, "Time: 24:00:00", false, 6, "time line"},
    {"pair of different pairs", 7, "3,5", false, 7, "four pairs"},
    {"pair twice", 8, "4,3", false, 8, "four pairs"},
    {"pair sound 9", 9, "9,1", false, 9, "sound pair line"},
    {"pair lines missing", 10, "", true, 10, "sound pair line"},
    {"phase header missing", 11, "", true, 11, "PHASE 1"},
    {"trial line dropped", 13, "", true, 13, "trial number \"   3\""},
    {"trial number wrong", 13, "Trial   7 1,r r 1     500", false, 13,
     "has come to trial 2"},
    {"stimulus not in the phase", 13, "Trial   2 2,l l 1     500", false, 13,
     "stimulus 2 with target l is not in the block of phase 1"},
    {"target of the other side", 13, "Trial   2 1,l l 1     500", false, 13,
     "not in the block"},
    {"correct but wrong side", 13, "Trial   2 1,r l 1     500", false, 13,
     "marked correct but the chosen side is not the target"},
    {"wrong but right side", 13, "Trial   2 1,r r 0     500", false, 13,
     "marked wrong but the chosen side is the target"},
    {"test marker on a trained item", 13, "Trial   2 1,r r 1 *   500", false,
     13, "trained item but has the \"*\""},
    {"chosen side upper case", 13, "Trial   2 1,r R 1     500", false, 13,
     "answer part"},
    {"reaction time not a number", 13, "Trial   2 1,r r 1     5x0", false, 13,
     "answer part"},
    {"reaction time left-aligned", 13, "Trial   2 1,r r 1   500  ", false, 13,
     "answer part"},
    {"trial line one blank too many", 13, "Trial   2 1,r r 1      500", false,
     13, "this one 26"},
    {"trial line with a tab", 13, "Trial   2\t1,r r 1     500", false, 13,
     "opening"},
    {"phase 2 before the criterion", 16, "----- PHASE 2 -----", false, 16,
     "phase 2 begins before phase 1 has met its criterion of 4"},
    {"trial after the criterion", 17, "Trial   6 1,r r 1     500", false, 17,
     "phase 1 goes on after it has met its criterion of 4"},
    {"phase 3 after phase 1", 17, "----- PHASE 3 -----", false, 17,
     "expected a trial line of phase 1 or \"----- PHASE 2 -----\""},
    {"stray text", 19, "hello", false, 19, "expected a trial line of phase 2"},
    // The next examination's CR LF ends the open line 22: what is there
    // must be the beginning of a line that could come next.
    {"open line not a trial line", 22, "Trial   5 9,r r", false, 22,
     "empty line before the next examination header"},
    {"open line of a phase header", 22, "----- PHASE 3", false, 22,
     "empty line before the next"},
};

TEST_P(ResultReaderCorrupt, SkipsTheExaminationAtTheLine) {
  const CorruptCase& c = GetParam();
  std::vector<std::string> lines = Lines(ReadGolden("early_end_seed1.txt"));
  ASSERT_EQ(lines.size(), 22u);
  if (c.drop) {
    lines.erase(lines.begin() + static_cast<long>(c.line - 1));
  } else {
    lines[c.line - 1] = c.text;
  }
  const std::string corrupt = Join(lines);
  // A good examination after the broken one is still read.
  const ReadResult read =
      ReadResultFile(corrupt + ReadGolden("complete_seed1234.txt"));
  EXPECT_TRUE(read.is_result_file);
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_EQ(read.errors[0].line, c.error_line) << read.errors[0].message;
  EXPECT_NE(read.errors[0].message.find(c.message_part), std::string::npos)
      << read.errors[0].message;
  EXPECT_EQ(read.errors[0].message.find("examination 1 skipped: "), 0u);
  EXPECT_EQ(read.errors[0].message.find('\n'), std::string::npos);
  ASSERT_EQ(read.examinations.size(), 1u);
  EXPECT_EQ(read.examinations[0].index, 2u);
  EXPECT_TRUE(read.examinations[0].completed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultReaderCorrupt,
                         ::testing::ValuesIn(kCorruptCases));

TEST(ResultReader, CompleteExaminationTakesNothingMore) {
  const std::string complete = ReadGolden("complete_seed1234.txt");
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t error_line;
    const char* message_part;
  };
  const Case cases[] = {
      {"a 49th test answer", complete + "Trial  49 1,r r 1    1532\r\n", 132,
       "after the 48th answer"},
      {"a 49th test answer cut off", complete + "Trial  49 1,r", 132,
       "after the 48th answer"},
      {"text without the empty line of a header", complete + "Kelora", 132,
       "after the 48th answer"},
      {"a blank line", complete + " \r\n", 132, "after the 48th answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult read = ReadResultFile(c.bytes);
    ASSERT_FALSE(read.errors.empty());
    EXPECT_EQ(read.errors[0].line, c.error_line);
    EXPECT_NE(read.errors[0].message.find(c.message_part), std::string::npos)
        << read.errors[0].message;
  }
}

// The trials of two readings of the same lines agree, field for field.
void ExpectSameTrials(const std::vector<TrialRecord>& got,
                      const std::vector<TrialRecord>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(got[k].line, want[k].line);
    EXPECT_EQ(got[k].phase, want[k].phase);
    EXPECT_EQ(got[k].trial, want[k].trial);
    EXPECT_EQ(got[k].stimulus, want[k].stimulus);
    EXPECT_EQ(got[k].chosen, want[k].chosen);
    EXPECT_EQ(got[k].correct, want[k].correct);
    EXPECT_EQ(got[k].reaction_time_ms, want[k].reaction_time_ms);
  }
}

// The program or the machine can stop after any byte of a write. Every such
// file reads without an error: each examination keeps every trial line that
// is wholly there (its line end may be missing), and the last one is cut
// off unless the file ends at a line end or in a trial opening.
TEST(ResultReader, CutAfterEveryByte) {
  const std::string early = ReadGolden("early_end_seed1.txt");
  const std::string complete = ReadGolden("complete_seed1234.txt");
  const std::string english = ReadGolden("languages/complete_en_seed1234.txt");
  const std::string arabic = ReadGolden("languages/early_end_ar_seed1.txt");
  const std::size_t title_end = 2 + std::string("Kelora - Acq. Equiv.").size();
  for (const std::string& whole :
       {early + complete, complete + early, early + english, english + arabic,
        arabic + complete}) {
    const ReadResult reference = ReadResultFile(whole);
    ASSERT_EQ(reference.examinations.size(), 2u);
    const std::size_t second = whole.find("\r\nKelora", 2);
    // Where each title line ends, before its CR LF.
    const std::size_t first_title_end = whole.find("\r\n", 2);
    const std::size_t second_title_end = whole.find("\r\n", second + 2);
    for (std::size_t size = first_title_end; size <= whole.size(); ++size) {
      const std::string bytes = whole.substr(0, size);
      SCOPED_TRACE(size);
      const ReadResult read = ReadResultFile(bytes);
      ASSERT_TRUE(read.errors.empty()) << read.errors[0].message;
      // A title line that names a language, cut right after
      // "Kelora - Acq. Equiv.", is that title line of a Hungarian
      // examination, cut off; a longer part of it is the start of a header.
      const bool title_alone = size == second + title_end;
      const bool in_second = size >= second_title_end || title_alone;
      ASSERT_EQ(read.examinations.size(), in_second ? 2u : 1u);
      const Examination& exam = read.examinations.back();
      const Examination& whole_exam = reference.examinations[in_second];
      EXPECT_EQ(exam.language, title_alone ? "hu" : whole_exam.language);
      // The lines wholly there: every line ended by CR LF, and the last one
      // if it has all of its text.
      std::size_t lines = std::count(bytes.begin(), bytes.end(), '\n');
      const std::size_t line_start = bytes.rfind('\n') + 1;
      std::string last_line = bytes.substr(line_start);
      if (!last_line.empty() && last_line.back() == '\r') last_line.pop_back();
      std::vector<TrialRecord> want;
      for (const TrialRecord& t : whole_exam.trials) {
        const bool whole_line =
            t.line <= lines || (t.line == lines + 1 && last_line.size() == 25);
        if (whole_line) want.push_back(t);
      }
      ExpectSameTrials(exam.trials, want);
      EXPECT_EQ(exam.completed, want.size() == whole_exam.trials.size() &&
                                    whole_exam.completed);
      const bool opening = last_line.size() == 14 && exam.phases_started > 0 &&
                           last_line.starts_with("Trial");
      if (size <= second || in_second) {
        EXPECT_EQ(exam.cut, !last_line.empty() && !opening);
        EXPECT_EQ(exam.open_trial.has_value(), opening);
        EXPECT_EQ(read.warnings.size(), exam.cut ? 1u : 0u);
      } else {
        // In the first piece of the next header: the first examination is
        // whole, and the rest is left out with a warning, unless it is a
        // lone CR after a trial opening.
        EXPECT_FALSE(exam.cut);
        EXPECT_EQ(exam.open_trial.has_value(),
                  whole_exam.open_trial.has_value());
        const bool lone_cr_after_opening =
            size == second + 1 && whole_exam.open_trial.has_value();
        EXPECT_EQ(read.warnings.size(), lone_cr_after_opening ? 0u : 1u);
      }
      for (const ReadError& warning : read.warnings) {
        EXPECT_EQ(warning.message.find('\n'), std::string::npos);
        EXPECT_LE(warning.line, lines + 1);
      }
    }
  }
}

}  // namespace
}  // namespace kelora
