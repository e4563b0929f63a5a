// result_reader.cpp - splits a result file into examinations and reads each
// one line by line, checking every line against the writer's own rendering
// of it and against the protocol tables.
#include "result_reader.h"

#include <algorithm>

#include "code_page_1250_utf8.h"
#include "result_format.h"
#include "subject_file.h"

namespace kelora {
namespace {

namespace rf = result_format;

struct Line {
  std::string_view text;  // without its line end
  bool terminated = false;
  std::size_t number = 0;
};

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    Line line;
    line.number = lines.size() + 1;
    if (lf == std::string_view::npos) {
      // A write cut off between the CR and the LF leaves the CR alone.
      line.text = bytes.substr(start);
      if (line.text.ends_with('\r')) line.text.remove_suffix(1);
      start = bytes.size();
    } else {
      std::size_t end = lf;
      if (end > start && bytes[end - 1] == '\r') --end;
      line.text = bytes.substr(start, end - start);
      line.terminated = true;
      start = lf + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string PhaseName(std::uint32_t phase) {
  return phase == kTestPhaseIndex + 1 ? "the test phase (phase 7)"
                                      : "phase " + std::to_string(phase);
}

std::string HeaderWithoutLineEnd(std::uint32_t phase_index) {
  const std::string_view header = PhaseAt(phase_index).header_text;
  return std::string(header.substr(0, header.size() - rf::kLineEnd.size()));
}

// A number of fixed width made only of digits, or -1.
int Digits(std::string_view text, rf::Field field) {
  if (field.offset + field.width > text.size()) return -1;
  int value = 0;
  for (std::size_t k = field.offset; k < field.offset + field.width; ++k) {
    if (text[k] < '0' || text[k] > '9') return -1;
    value = value * 10 + (text[k] - '0');
  }
  return value;
}

// Blanks, then at least one digit, to the end of the field.
std::optional<std::uint32_t> BlankFilled(std::string_view field) {
  std::size_t k = 0;
  while (k < field.size() && field[k] == ' ') ++k;
  if (k == field.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (; k < field.size(); ++k) {
    if (field[k] < '0' || field[k] > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(field[k] - '0');
  }
  return value;
}

bool ParseSide(char letter, Side& side) {
  if (letter != SideLetter(Side::Left) && letter != SideLetter(Side::Right)) {
    return false;
  }
  side = letter == SideLetter(Side::Left) ? Side::Left : Side::Right;
  return true;
}

// "l" for "l" and "L", "r" for "r" and "R".
char LowerCase(char side_letter) {
  return side_letter < 'a' ? static_cast<char>(side_letter - 'A' + 'a')
                           : side_letter;
}

// Whether c fits the pattern character p: "9" stands for a digit, "#" for
// a digit or a blank, "D" for a stimulus or sound digit 1 to 8, "S" for a
// side letter, "C" for the correct mark, "M" for the test-item mark or a
// blank; every other character for itself.
bool Fits(char c, char p) {
  const bool digit = c >= '0' && c <= '9';
  switch (p) {
    case '9':
      return digit;
    case '#':
      return digit || c == ' ';
    case 'D':
      return c >= '1' && c <= '8';
    case 'S':
      return c == SideLetter(Side::Left) || c == SideLetter(Side::Right);
    case 'C':
      return c == rf::kCorrectMark || c == rf::kWrongMark;
    case 'M':
      return c == rf::kTestItemMark || c == rf::kTrainedItemMark;
    default:
      return c == p;
  }
}

// Whether text is the beginning, shorter than the whole, of a line laid out
// as pattern.
bool BeginsLike(std::string_view text, std::string_view pattern) {
  return text.size() < pattern.size() &&
         std::equal(text.begin(), text.end(), pattern.begin(), Fits);
}

constexpr std::string_view kDateLinePattern = "9999.99.99";
constexpr std::string_view kTimeLinePattern = "Time: 99:99:99";
constexpr std::string_view kPairLinePattern = "D,D";
constexpr std::string_view kTrialLinePattern = "Trial#### D,S S C M #####";
static_assert(kDateLinePattern.size() == rf::kDateLineSize);
static_assert(kTimeLinePattern.size() == rf::kTimeLineSize);
static_assert(kPairLinePattern.size() ==
              rf::kPairLineSize - rf::kLineEnd.size());
static_assert(kTrialLinePattern.size() ==
              rf::kTrialLineSize - rf::kLineEnd.size());

// Reads the lines of one examination after its title line. Each Take
// returns an error message when the line breaks the format.
class ExaminationReader {
 public:
  explicit ExaminationReader(Examination& exam) : exam_(exam) {}

  // How a line ends: with its line end, or without one as the file's last
  // line, or closed by the CR LF that begins the next examination header.
  enum class Ending { LineEnd, EndOfFile, NextHeader };

  std::optional<std::string> Take(const Line& line, Ending ending) {
    if (ending != Ending::LineEnd) return TakeUnfinished(line, ending);
    switch (expect_) {
      case Expect::Participant:
        if (!line.text.starts_with(rf::kSubjectIdLabel)) {
          return "expected \"Subject ID: \" and the participant's name";
        }
        exam_.participant = line.text.substr(rf::kSubjectIdLabel.size());
        if (!NameFitsEncoding(exam_.participant)) {
          return "the participant's name is no UTF-8, as the title line says";
        }
        expect_ = Expect::Experimenter;
        return std::nullopt;
      case Expect::Experimenter:
        if (!line.text.starts_with(rf::kExperimenterLabel)) {
          return "expected \"Experimenter: \" and the experimenter's name";
        }
        exam_.experimenter = line.text.substr(rf::kExperimenterLabel.size());
        if (!NameFitsEncoding(exam_.experimenter)) {
          return "the experimenter's name is no UTF-8, as the title line says";
        }
        exam_.reached_names = true;
        expect_ = Expect::Date;
        return std::nullopt;
      case Expect::Date:
        if (line.text.empty()) {
          // The experimenter's name came with line ends of its own.
          if (!extra_line_ends_) {
            warnings_.push_back(
                {line.number,
                 "an empty line after the experimenter's name, before the "
                 "date line (the name had a line end); read on"});
          }
          extra_line_ends_ = true;
          return std::nullopt;
        }
        return TakeDateLine(line.text);
      case Expect::Time:
        return TakeTimeLine(line.text);
      case Expect::Pair:
        return TakePairLine(line.text);
      case Expect::Phase:
        return TakePhaseLine(line, false);
      case Expect::Nothing:
        break;
    }
    return "a line after the 48th answer of the test phase";
  }

  const std::vector<ReadError>& warnings() const { return warnings_; }

  // A trial opening without its response record, as Esc or a closed window
  // leave it: the examination's last trial, awaiting its answer.
  bool IsTrialOpening(const Line& line) const {
    return expect_ == Expect::Phase && exam_.phases_started > 0 &&
           line.text.size() == rf::kTrialOpeningSize &&
           line.text.starts_with(rf::kTrialLabel);
  }
  std::optional<std::string> TakeOpenTrial(const Line& line) {
    return TakePhaseLine(line, true);
  }

  // Where the examination was cut off: its last line, when it was left out
  // because it was incomplete, or kept because only its line end was missing.
  std::size_t cut_line() const { return cut_line_; }
  bool cut_line_kept() const { return cut_line_kept_; }

 private:
  enum class Expect {
    Participant,
    Experimenter,
    Date,
    Time,
    Pair,
    Phase,
    Nothing
  };

  // Any bytes are code page 1250; a UTF-8 name must be well-formed.
  bool NameFitsEncoding(std::string_view name) const {
    return exam_.names != NameEncoding::Utf8 || IsUtf8(name);
  }

  // The date line and the time line are one piece, the date block; each is
  // checked against the writer's rendering of the numbers read from it.
  std::optional<std::string> TakeDateLine(std::string_view text) {
    const int year = Digits(text, rf::kYear);
    const int month = Digits(text, rf::kMonth);
    const int day = Digits(text, rf::kDay);
    if (text.size() != rf::kDateLineSize || year < 0 || month < 1 ||
        month > 12 || day < 1 || day > 31) {
      return "expected the date line YYYY.MM.DD";
    }
    date_.year = static_cast<std::uint16_t>(year);
    date_.month = static_cast<std::uint16_t>(month);
    date_.day = static_cast<std::uint16_t>(day);
    const rf::DateBlock expected = rf::RenderDateBlock(date_);
    if (std::string_view(expected.data(), rf::kDateLineSize) != text) {
      return "expected the date line YYYY.MM.DD";
    }
    expect_ = Expect::Time;
    return std::nullopt;
  }

  std::optional<std::string> TakeTimeLine(std::string_view text) {
    const char* const kBadTime = "expected the time line Time: HH:MM:SS";
    if (text.size() != rf::kTimeLineSize) return kBadTime;
    // The fields' offsets count from the start of the block.
    std::string block(rf::kTimeLineOffset, ' ');
    block.append(text);
    const int hour = Digits(block, rf::kHour);
    const int minute = Digits(block, rf::kMinute);
    const int second = Digits(block, rf::kSecond);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
      return kBadTime;
    }
    date_.hour = static_cast<std::uint16_t>(hour);
    date_.minute = static_cast<std::uint16_t>(minute);
    date_.second = static_cast<std::uint16_t>(second);
    const rf::DateBlock expected = rf::RenderDateBlock(date_);
    if (std::string_view(expected.data() + rf::kTimeLineOffset,
                         rf::kTimeLineSize) != text) {
      return kBadTime;
    }
    exam_.date = date_;
    expect_ = Expect::Pair;
    return std::nullopt;
  }

  std::optional<std::string> TakePairLine(std::string_view text) {
    const char* const kBadPair =
        "expected a sound pair line: two sound numbers 1 to 8, such as 3,4";
    if (text.size() != rf::kPairLineSize - rf::kLineEnd.size()) {
      return kBadPair;
    }
    const int first = text[0] - '0';
    const int second = text[2] - '0';
    if (first < 1 || first > 8 || second < 1 || second > 8) return kBadPair;
    const rf::PairLine expected = rf::RenderPairLine(
        static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second));
    if (std::string_view(expected.data(), text.size()) != text) {
      return kBadPair;
    }
    // Sounds 2j-1 and 2j always stay together, and each pair comes once.
    const int low = std::min(first, second);
    if (low % 2 != 1 || std::max(first, second) != low + 1 ||
        (pairs_seen_ & (1u << low)) != 0) {
      return "the sound pairs are not the four pairs 1,2 3,4 5,6 7,8 in some "
             "order";
    }
    pairs_seen_ |= 1u << low;
    pairs_[pair_count_++] = {static_cast<std::uint8_t>(first),
                             static_cast<std::uint8_t>(second)};
    if (pair_count_ == rf::kPairLineCount) {
      exam_.sound_pairs = pairs_;
      expect_ = Expect::Phase;
    }
    return std::nullopt;
  }

  // The examination's last line when nothing ends it but the end of the
  // file or the CR LF that begins the next examination header: a trial
  // opening, or the last piece the program wrote before it stopped.
  std::optional<std::string> TakeUnfinished(const Line& line, Ending ending) {
    if (IsTrialOpening(line)) return TakeOpenTrial(line);
    // A lone CR: nothing of a line of this examination is there. The
    // caller takes it as the CR LF that begins the next examination header,
    // cut off, and reports that instead of this message.
    if (line.text.empty()) return "a lone CR where a line belongs";
    // A line of fixed width can be whole but for its line end; a name may
    // have been cut anywhere, so a line with a name is never taken as whole.
    const bool name_line =
        expect_ == Expect::Participant || expect_ == Expect::Experimenter;
    std::optional<std::string> whole_error;
    if (!name_line) whole_error = Take(line, Ending::LineEnd);
    const bool whole = !name_line && !whole_error;
    if (whole || CouldBeCutOff(line.text)) {
      exam_.cut = true;
      cut_line_ = line.number;
      cut_line_kept_ = whole;
      return std::nullopt;
    }
    if (expect_ == Expect::Nothing) return whole_error;
    return ending == Ending::EndOfFile
               ? "the last line has no line end, and it does not begin like "
                 "a line that belongs here"
               : "expected an empty line before the next examination header";
  }

  // Whether text is the beginning of a line that the program could have
  // been writing at this point when it stopped.
  bool CouldBeCutOff(std::string_view text) const {
    auto label_and_name = [text](std::string_view label) {
      return label.starts_with(text) || text.starts_with(label);
    };
    const std::uint32_t started = exam_.phases_started;
    switch (expect_) {
      case Expect::Participant:
        return label_and_name(rf::kSubjectIdLabel);
      case Expect::Experimenter:
        return label_and_name(rf::kExperimenterLabel);
      case Expect::Date:
        return BeginsLike(text, kDateLinePattern);
      case Expect::Time:
        return BeginsLike(text, kTimeLinePattern);
      case Expect::Pair:
        return BeginsLike(text, kPairLinePattern);
      case Expect::Phase: {
        const bool phase_may_end = started == 0 || CriterionMet();
        const bool phase_goes_on =
            started > 0 && (started == kPhaseCount || !CriterionMet());
        return (started < kPhaseCount && phase_may_end &&
                text.size() < HeaderWithoutLineEnd(started).size() &&
                HeaderWithoutLineEnd(started).starts_with(text)) ||
               (phase_goes_on && BeginsLike(text, kTrialLinePattern));
      }
      case Expect::Nothing:
        break;
    }
    return false;
  }

  bool CriterionMet() const {
    return consecutive_correct_ ==
           PhaseAt(exam_.phases_started - 1).block_length;
  }

  std::optional<std::string> TakePhaseLine(const Line& line, bool open) {
    const std::uint32_t started = exam_.phases_started;
    if (!open && started < kPhaseCount &&
        line.text == HeaderWithoutLineEnd(started)) {
      if (started > 0 && !CriterionMet()) {
        return PhaseName(started + 1) + " begins before " + PhaseName(started) +
               " has met its criterion of " +
               std::to_string(PhaseAt(started - 1).block_length) +
               " correct answers in a row";
      }
      ++exam_.phases_started;
      trials_in_phase_ = 0;
      consecutive_correct_ = 0;
      return std::nullopt;
    }
    if (started == 0) {
      return "expected \"" + HeaderWithoutLineEnd(0) + "\"";
    }
    if (!line.text.starts_with(rf::kTrialLabel)) {
      std::string message = "expected a trial line of " + PhaseName(started);
      if (started < kPhaseCount) {
        message += " or \"" + HeaderWithoutLineEnd(started) + "\"";
      }
      return message;
    }
    return TakeTrialLine(line, open);
  }

  std::optional<std::string> TakeTrialLine(const Line& line, bool open) {
    const std::uint32_t phase = exam_.phases_started;
    const PhaseSpec& spec = PhaseAt(phase - 1);
    if (phase <= kTestPhaseIndex && CriterionMet()) {
      return PhaseName(phase) + " goes on after it has met its criterion of " +
             std::to_string(spec.block_length) + " correct answers in a row";
    }
    const std::string_view text = line.text;
    const std::size_t size =
        open ? rf::kTrialOpeningSize : rf::kTrialLineSize - rf::kLineEnd.size();
    if (text.size() != size) {
      return "a trial line has " + std::to_string(size) +
             " characters, this one " + std::to_string(text.size());
    }
    // The opening: stimulus and target, and the number the writer would give.
    const char stimulus_digit = text[rf::kStimulusOffset];
    Side target = Side::Left;
    if (stimulus_digit < '1' || stimulus_digit > '8' ||
        !ParseSide(text[rf::kTargetOffset], target)) {
      return "the trial line's stimulus and target are not like 3,r";
    }
    const auto stimulus = static_cast<std::uint8_t>(stimulus_digit - '0');
    const std::uint32_t number = trials_in_phase_ + 1;
    const FieldText opening =
        rf::RenderTrialOpening(number, stimulus, SideLetter(target));
    if (text.substr(0, rf::kTrialOpeningSize) != opening.view()) {
      const std::size_t at = rf::kTrialNumber.offset;
      const std::size_t width = rf::kTrialNumber.width;
      if (text.substr(at, width) != opening.view().substr(at, width)) {
        return "trial number \"" + std::string(text.substr(at, width)) +
               "\" where " + PhaseName(phase) + " has come to trial " +
               std::to_string(number);
      }
      return "the opening of the trial line is not like \"Trial   1 3,r \"";
    }
    // The protocol: the code must be in the phase's block.
    const auto code =
        std::find_if(spec.block_list.begin(), spec.block_list.end(),
                     [&](const TrialCode& c) {
                       return c.stimulus == stimulus &&
                              LowerCase(c.side_letter) == SideLetter(target);
                     });
    if (code == spec.block_list.end()) {
      return "stimulus " + std::to_string(stimulus) + " with target " +
             SideLetter(target) + " is not in the block of " + PhaseName(phase);
    }
    const bool test_item = code->side_letter < 'a';
    if (open) {
      exam_.open_trial =
          OpenTrial{phase, number, stimulus, target, line.number};
      return std::nullopt;
    }
    return TakeResponseRecord(
        text.substr(rf::kTrialOpeningSize),
        TrialRecord{phase, number, stimulus, target, test_item, Side::Left,
                    false, std::nullopt, line.number});
  }

  std::optional<std::string> TakeResponseRecord(std::string_view record,
                                                TrialRecord trial) {
    const char* const kBadRecord =
        "the answer part of the trial line is not like \"r 1    1532\"";
    const char correct = record[rf::kCorrectOffset];
    const char marker = record[rf::kTestMarkerOffset];
    const std::optional<std::uint32_t> rt = BlankFilled(
        record.substr(rf::kReactionTime.offset, rf::kReactionTime.width));
    if (!ParseSide(record[rf::kChosenOffset], trial.chosen) ||
        (correct != rf::kCorrectMark && correct != rf::kWrongMark) ||
        (marker != rf::kTestItemMark && marker != rf::kTrainedItemMark) ||
        !rt) {
      return kBadRecord;
    }
    trial.correct = correct == rf::kCorrectMark;
    const bool marked_test_item = marker == rf::kTestItemMark;
    // The writer's own rendering of what was read; a time of 100 000 ms or
    // more shows its last five digits zero-filled.
    const std::size_t compared = rf::kResponseRecordSize - rf::kLineEnd.size();
    auto renders_as = [&](std::uint32_t ms) {
      const rf::ResponseRecord expected = rf::RenderResponseRecord(
          trial.chosen, trial.correct, marked_test_item, ms);
      return std::string_view(expected.data(), compared) == record;
    };
    if (renders_as(*rt)) {
      trial.reaction_time_ms = *rt;
    } else if (*rt < 100000 && renders_as(*rt + 100000)) {
      trial.reaction_time_ms = std::nullopt;
    } else {
      return kBadRecord;
    }
    if (trial.correct != (trial.chosen == trial.target)) {
      return std::string("the answer is marked ") +
             (trial.correct ? "correct" : "wrong") +
             " but the chosen side is " +
             (trial.chosen == trial.target ? "" : "not ") + "the target";
    }
    if (marked_test_item != trial.test_item) {
      return "stimulus " + std::to_string(trial.stimulus) + " in " +
             PhaseName(trial.phase) +
             (trial.test_item ? " is a test item but lacks the \"*\""
                              : " is a trained item but has the \"*\"");
    }
    ++trials_in_phase_;
    consecutive_correct_ = trial.correct ? consecutive_correct_ + 1 : 0;
    exam_.trials.push_back(trial);
    if (trial.phase == kPhaseCount && trials_in_phase_ == kTestLength) {
      exam_.completed = true;
      expect_ = Expect::Nothing;
    }
    return std::nullopt;
  }

  Examination& exam_;
  Expect expect_ = Expect::Participant;
  LocalTime date_;
  SoundPairs pairs_{};
  std::size_t pair_count_ = 0;
  unsigned pairs_seen_ = 0;
  std::uint32_t trials_in_phase_ = 0;
  std::uint32_t consecutive_correct_ = 0;
  bool extra_line_ends_ = false;
  std::vector<ReadError> warnings_;
  std::size_t cut_line_ = 0;
  bool cut_line_kept_ = false;
};

// Whether text is the beginning, shorter than the whole, of a title line:
// of "Kelora - Acq. Equiv.", or of one that names a language and "UTF-8".
bool BeginsLikeTitle(std::string_view text) {
  if (text.size() < rf::kTitle.size()) return rf::kTitle.starts_with(text);
  if (!text.starts_with(rf::kTitle)) return false;
  text.remove_prefix(rf::kTitle.size());
  if (text.size() <= rf::kTitleLanguageOpen.size()) {
    return !text.empty() && rf::kTitleLanguageOpen.starts_with(text);
  }
  if (!text.starts_with(rf::kTitleLanguageOpen)) return false;
  text.remove_prefix(rf::kTitleLanguageOpen.size());
  const std::size_t separator = text.find(rf::kTitleEncodingSeparator[0]);
  const std::string_view code = text.substr(0, separator);
  if (code.size() > rf::kLanguageCodeLimit ||
      code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV"
                             "WXYZ0123456789-") != std::string_view::npos) {
    return false;
  }
  if (separator == std::string_view::npos) return true;
  if (!rf::IsLanguageCode(code)) return false;
  const std::string rest = std::string(rf::kTitleEncodingSeparator) +
                           std::string(rf::kUtf8Encoding) +
                           std::string(rf::kTitleLanguageClose);
  text.remove_prefix(separator);
  return text.size() < rest.size() && rest.starts_with(text);
}

// Whether lines [first, end) are what the program leaves after an
// examination when it stops at the start of the next examination header,
// whose first piece begins with CR LF and the title: that CR LF as an empty
// line (or closing a trial left open), and a beginning of the title without
// a line end. More empty lines are taken too, as an editor may add them.
// after_opening: lines[first - 1] is a trial opening that the CR LF closed.
bool IsHeaderStart(const std::vector<Line>& lines, std::size_t first,
                   std::size_t end, bool last_open, bool after_opening) {
  for (std::size_t k = first; k < end; ++k) {
    const std::string_view text = lines[k].text;
    if (!(last_open && k + 1 == end)) {
      if (!text.empty()) return false;
    } else if (!BeginsLikeTitle(text) ||
               (k == first && !after_opening && !text.empty())) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string NameInUtf8(const Examination& exam, std::string_view name) {
  return exam.names == NameEncoding::Utf8 ? std::string(name)
                                          : Cp1250ToUtf8(name);
}

ReadResult ReadResultFile(std::string_view bytes) {
  ReadResult result;
  const std::vector<Line> lines = SplitLines(bytes);
  if (lines.size() < 2 || !lines[0].text.empty() || !lines[0].terminated ||
      !rf::ReadTitleLine(lines[1].text)) {
    result.errors.push_back(
        {1, bytes.empty() ? "an empty file, not a result file"
                          : "not a result file: it does not begin with an "
                            "empty line and \"" +
                                std::string(rf::kTitle) + "\""});
    return result;
  }
  result.is_result_file = true;

  std::vector<std::size_t> titles;  // indices of the title lines
  std::vector<rf::Title> told;      // what each of them tells
  for (std::size_t k = 1; k < lines.size(); ++k) {
    if (std::optional<rf::Title> title = rf::ReadTitleLine(lines[k].text)) {
      titles.push_back(k);
      told.push_back(std::move(*title));
    }
  }

  for (std::size_t e = 0; e < titles.size(); ++e) {
    Examination exam;
    exam.index = e + 1;
    exam.first_line = lines[titles[e]].number;
    exam.language = told[e].language;
    exam.names = told[e].names;
    // The next header begins with CR LF: after a finished line that makes
    // an empty line; after a line left open it ends that line instead.
    std::size_t end = lines.size();
    bool last_open = !lines.back().terminated;
    if (e + 1 < titles.size()) {
      end = titles[e + 1];
      last_open = !lines[end - 1].text.empty();
      if (!last_open) --end;
    }
    const std::string name = "examination " + std::to_string(exam.index);
    std::optional<ReadError> error;
    std::optional<ReadError> header_start;
    ExaminationReader reader(exam);
    using Ending = ExaminationReader::Ending;
    const Ending last_ending = !last_open              ? Ending::LineEnd
                               : e + 1 < titles.size() ? Ending::NextHeader
                                                       : Ending::EndOfFile;
    if (end - 1 == titles[e] && last_open) {
      // The title line itself is the one cut off.
      exam.cut = true;
    }
    for (std::size_t k = titles[e] + 1; k < end && !error; ++k) {
      const Ending ending = k + 1 == end ? last_ending : Ending::LineEnd;
      std::optional<std::string> message = reader.Take(lines[k], ending);
      if (!message) continue;
      const bool after_opening = reader.IsTrialOpening(lines[k]);
      if (IsHeaderStart(lines, k + (after_opening ? 1 : 0), end, last_open,
                        after_opening) &&
          !(after_opening && reader.TakeOpenTrial(lines[k]))) {
        const std::size_t title_start =
            last_open && !lines[end - 1].text.empty() ? 1 : 0;
        const bool one_empty_line = end - k == 1 + title_start;
        header_start =
            ReadError{lines[k].number,
                      after_opening || one_empty_line
                          ? name +
                                ": followed by the start of another "
                                "examination header, cut off; left out"
                          : name + ": followed by empty lines; left out"};
        break;
      }
      error = ReadError{lines[k].number, std::move(*message)};
    }
    if (error) {
      error->message = name + " skipped: " + error->message;
      result.errors.push_back(std::move(*error));
      continue;
    }
    for (ReadError warning : reader.warnings()) {
      warning.message = name + ": " + warning.message;
      result.warnings.push_back(std::move(warning));
    }
    if (exam.cut) {
      // No cut line read: the title line is the one without its line end.
      const bool title_cut = reader.cut_line() == 0;
      result.warnings.push_back(
          {title_cut ? exam.first_line : reader.cut_line(),
           name + ": cut off: its last line has no line end" +
               (title_cut || reader.cut_line_kept()
                    ? std::string(", but the rest of it is there")
                    : std::string("; that line is left out"))});
    }
    if (header_start) result.warnings.push_back(std::move(*header_start));
    result.examinations.push_back(std::move(exam));
  }
  return result;
}

}  // namespace kelora
