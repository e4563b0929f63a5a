// result_reader_cut_test.cpp - a complete result file cut at every byte, as
// a crash, a full disk or a broken copy may leave it. Whatever the cut, the
// reader keeps exactly the trials whose lines are whole, or it leaves the
// examination out with one error at the cut line; it never takes a partial
// line as a trial (one that lacks no more than its line end is whole), and
// never reads past the bytes it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "result_reader.h"

namespace kelora {
namespace {

bool SameTrial(const TrialRecord& a, const TrialRecord& b) {
  return a.phase == b.phase && a.trial == b.trial && a.stimulus == b.stimulus &&
         a.target == b.target && a.test_item == b.test_item &&
         a.chosen == b.chosen && a.correct == b.correct &&
         a.reaction_time_ms == b.reaction_time_ms && a.line == b.line;
}

bool SameDate(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day &&
         a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

// The Hungarian examination, and the English one whose title line names its
// language and whose names are UTF-8.
class ResultReaderCut : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(
    Goldens, ResultReaderCut,
    ::testing::Values("complete_seed1234.txt",
                      "languages/complete_en_seed1234.txt"));

TEST_P(ResultReaderCut, AtEveryByteOfACompleteFile) {
  const std::string golden = kelora::testing::ReadBytes(
      std::string(KELORA_GOLDEN_DIR) + "/" + GetParam());
  const ReadResult whole = ReadResultFile(golden);
  ASSERT_TRUE(whole.errors.empty());
  ASSERT_EQ(whole.examinations.size(), 1u);
  const Examination& full = whole.examinations[0];
  ASSERT_TRUE(full.completed);

  // line_ends[k]: the offset just after the line end of line k + 1.
  std::vector<std::size_t> line_ends;
  for (std::size_t k = 0; k < golden.size(); ++k) {
    if (golden[k] == '\n') line_ends.push_back(k + 1);
  }
  ASSERT_EQ(line_ends.back(), golden.size());
  const std::size_t title_end = line_ends[1];

  std::size_t kept = 0, left_out = 0, no_result_file = 0;
  for (std::size_t cut = 0; cut <= golden.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    // A copy of exactly the bytes before the cut, so that the address
    // sanitizer sees any read beyond them.
    const auto bytes = std::make_unique<char[]>(cut);
    std::memcpy(bytes.get(), golden.data(), cut);
    const ReadResult read = ReadResultFile(std::string_view(bytes.get(), cut));

    // The lines the cut leaves whole, and the line it cuts into (0 when the
    // cut falls between two lines).
    const std::size_t whole_lines = static_cast<std::size_t>(
        std::upper_bound(line_ends.begin(), line_ends.end(), cut) -
        line_ends.begin());
    const bool between_lines =
        cut == 0 || (whole_lines > 0 && line_ends[whole_lines - 1] == cut);
    const std::size_t cut_line = between_lines ? 0 : whole_lines + 1;
    // The cut line's text is all there when the cut took its CR LF alone.
    const bool cut_text_whole =
        !between_lines && cut + 2 >= line_ends[whole_lines];

    ASSERT_LE(read.errors.size(), 1u);
    ASSERT_LE(read.examinations.size(), 1u);
    for (const ReadError& error : read.errors) {
      EXPECT_EQ(error.message.find('\n'), std::string::npos);
    }
    if (!read.is_result_file) {
      // Only until the title line is whole; the file's first line is named.
      EXPECT_LT(cut, title_end);
      EXPECT_TRUE(read.examinations.empty());
      ASSERT_EQ(read.errors.size(), 1u);
      EXPECT_EQ(read.errors[0].line, 1u);
      ++no_result_file;
      continue;
    }
    // A cut between lines is an examination ended early, without an error;
    // any other names the cut line.
    if (!read.errors.empty()) {
      EXPECT_FALSE(between_lines) << read.errors[0].message;
      EXPECT_EQ(read.errors[0].line, cut_line) << read.errors[0].message;
    }
    if (read.examinations.empty()) {
      EXPECT_EQ(read.errors.size(), 1u) << "left out without a reason";
      EXPECT_FALSE(between_lines);
      ++left_out;
      continue;
    }
    ++kept;
    const Examination& exam = read.examinations[0];
    EXPECT_EQ(exam.index, 1u);
    EXPECT_EQ(exam.first_line, full.first_line);
    // Exactly the trials whose lines are whole, as the whole file has them.
    const std::size_t expected_trials = static_cast<std::size_t>(std::count_if(
        full.trials.begin(), full.trials.end(), [&](const TrialRecord& t) {
          return t.line <= whole_lines ||
                 (t.line == cut_line && cut_text_whole);
        }));
    ASSERT_EQ(exam.trials.size(), expected_trials);
    for (std::size_t k = 0; k < expected_trials; ++k) {
      EXPECT_TRUE(SameTrial(exam.trials[k], full.trials[k])) << "trial " << k;
    }
    EXPECT_EQ(exam.completed, expected_trials == full.trials.size());
    // A trial without its answer only as the opening of the cut line.
    if (exam.open_trial) {
      EXPECT_EQ(exam.open_trial->line, cut_line);
      const auto cut_trial = std::find_if(
          full.trials.begin(), full.trials.end(),
          [&](const TrialRecord& t) { return t.line == cut_line; });
      ASSERT_NE(cut_trial, full.trials.end());
      EXPECT_EQ(exam.open_trial->phase, cut_trial->phase);
      EXPECT_EQ(exam.open_trial->trial, cut_trial->trial);
      EXPECT_EQ(exam.open_trial->stimulus, cut_trial->stimulus);
      EXPECT_EQ(exam.open_trial->target, cut_trial->target);
    }
    // What the beginning holds is the whole file's; the language once the
    // title line is whole.
    if (cut >= title_end - 2) {
      EXPECT_EQ(exam.language, full.language);
    }
    if (exam.reached_names) {
      EXPECT_EQ(exam.participant, full.participant);
      EXPECT_EQ(exam.experimenter, full.experimenter);
    }
    if (exam.date) {
      EXPECT_TRUE(SameDate(*exam.date, *full.date));
    }
    if (exam.sound_pairs) {
      EXPECT_EQ(*exam.sound_pairs, *full.sound_pairs);
    }
    EXPECT_LE(exam.phases_started, full.phases_started);
  }
  // Every cut between two lines after the title is kept; so is the cut
  // after each trial opening.
  EXPECT_GE(kept, line_ends.size() - 1 + full.trials.size());
  EXPECT_EQ(kept + left_out + no_result_file, golden.size() + 1);
}

}  // namespace
}  // namespace kelora
