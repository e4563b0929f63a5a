// subject_file.cpp - the bytes of the result file, aa.cfg, the decimal
// fields and the status-bar texts.
#include "subject_file.h"

#include <algorithm>

#include "check.h"
#include "code_page_1250_utf8.h"
#include "experimenter_name.h"
#include "result_format.h"
#include "texts.h"

namespace kelora {

using namespace std::string_view_literals;

DecimalText FormatDecimal(std::uint32_t value, Fill fill) {
  DecimalText text{};
  std::uint32_t remainder = value;
  std::uint32_t power = 1000000000;
  bool seen_non_zero = false;
  for (std::size_t k = 0; k < text.size(); ++k, power /= 10) {
    const std::uint32_t digit = remainder / power;
    remainder %= power;
    char c = static_cast<char>('0' + digit);
    if (fill == Fill::Blanks) {
      if (digit != 0) {
        seen_non_zero = true;
      } else if (!seen_non_zero && k + 1 < text.size()) {
        c = ' ';
      }
    }
    text[k] = c;
  }
  return text;
}

void FieldText::Append(std::string_view text) {
  KELORA_CHECK(length + text.size() < bytes.size());
  std::copy(text.begin(), text.end(), bytes.begin() + length);
  length += text.size();
  bytes[length] = '\0';
}

namespace {

// "Trial" and the trial number in four characters, then a blank.
void AppendTrialNumber(FieldText& out, std::uint32_t trial_number) {
  const DecimalText number = FormatDecimal(trial_number, Fill::Blanks);
  out.Append(result_format::kTrialLabel);
  out.Append(LastDigits(number, result_format::kTrialNumber.width));
  out.Append(" "sv);
}

// Stimulus digit, ",", target letter, blank.
void AppendStimulus(FieldText& out, std::uint32_t stimulus, char side_letter) {
  const char bytes[4] = {static_cast<char>('0' + stimulus),
                         result_format::kStimulusSeparator, side_letter, ' '};
  out.Append(std::string_view(bytes, 4));
}

}  // namespace

StatusFields BuildStatusFields(std::uint32_t phase_index,
                               std::uint32_t block_length,
                               std::uint32_t consecutive_correct,
                               std::uint32_t trial_number,
                               std::uint32_t stimulus, char side_letter) {
  StatusFields fields;
  const char phase_digit = static_cast<char>('1' + phase_index);
  fields.part[0].Append(std::string_view(&phase_digit, 1));
  fields.part[0].Append(texts::kStatusPhaseSuffix);
  const DecimalText n = FormatDecimal(block_length, Fill::Blanks);
  fields.part[1].Append(LastDigits(n, 2));
  fields.part[1].Append(texts::kStatusBlockLengthSuffix);
  AppendTrialNumber(fields.part[2], trial_number);
  AppendStimulus(fields.part[3], stimulus, side_letter);
  const DecimalText count = FormatDecimal(consecutive_correct, Fill::Blanks);
  fields.part[4].Append(LastDigits(count, 2));
  fields.part[4].Append(texts::kStatusCorrectCountSuffix);
  return fields;
}

NameEncoding NameEncodingOf(std::string_view language_code) {
  return language_code == result_format::kHungarianCode
             ? NameEncoding::CodePage1250
             : NameEncoding::Utf8;
}

std::string_view FirstNameCharacters(std::string_view name, std::size_t count,
                                     NameEncoding encoding) {
  return encoding == NameEncoding::Utf8 ? FirstUtf8Characters(name, count)
                                        : name.substr(0, count);
}

std::string SubjectFileName(std::string_view participant_name,
                            NameEncoding encoding) {
  std::string name = "Kelora_";
  name.append(
      FirstNameCharacters(participant_name, kFileNameNameLimit, encoding));
  return name;
}

SubjectFile::~SubjectFile() { Close(); }

bool SubjectFile::Open(const std::string& file_name, NameEncoding encoding) {
  KELORA_CHECK(file_ == nullptr);
  name_ = file_name;
  name_encoding_ = encoding;
  OpenResult result = files_.OpenForAppend(file_name, encoding);
  file_ = std::move(result.file);
  error_ = std::move(result.error);
  return file_ != nullptr;
}

void SubjectFile::Put(std::string_view bytes) {
  if (file_ == nullptr) {
    write_failed_ = true;
    lost_ = true;
    return;
  }
  if (!PayOwed()) {
    owed_.append(bytes);  // behind what is owed, never ahead of it
    return;
  }
  const std::size_t written = file_->Write(bytes);
  if (written < bytes.size()) {
    write_failed_ = true;
    owed_.assign(bytes.substr(written));
  }
}

bool SubjectFile::PayOwed() {
  if (owed_.empty()) return true;
  const std::size_t written = file_->Write(owed_);
  owed_.erase(0, written);
  if (!owed_.empty()) write_failed_ = true;
  return owed_.empty();
}

void SubjectFile::WriteExaminationHeader(std::string_view participant_name,
                                         std::string_view experimenter_name) {
  using namespace result_format;
  Put(std::string_view(kHeaderOpening.data(), kHeaderOpening.size()));
  Put(participant_name.substr(0, kHeaderNameLimit));
  Put(kLineEnd);
  Put(kExperimenterLabel);
  Put(experimenter_name.substr(0, kHeaderNameLimit));
  Put(kLineEnd);
}

void SubjectFile::WriteExaminationHeader(std::string_view language_code,
                                         std::string_view participant_name,
                                         std::string_view experimenter_name) {
  using namespace result_format;
  if (NameEncodingOf(language_code) == NameEncoding::CodePage1250) {
    WriteExaminationHeader(participant_name, experimenter_name);
    return;
  }
  std::string opening(kLineEnd);
  opening += TitleLine(language_code);
  opening += kLineEnd;
  opening += kSubjectIdLabel;
  Put(opening);
  Put(FirstUtf8Characters(participant_name, kHeaderNameLimit));
  Put(kLineEnd);
  Put(kExperimenterLabel);
  Put(FirstUtf8Characters(experimenter_name, kHeaderNameLimit));
  Put(kLineEnd);
}

void SubjectFile::WriteDateBlock(const SoundAssignment& assignment) {
  const result_format::DateBlock block =
      result_format::RenderDateBlock(files_.Now());
  Put(std::string_view(block.data(), block.size()));
  for (unsigned p = 0; p < result_format::kPairLineCount; ++p) {
    const auto [first, second] = assignment.Pair(p);
    const result_format::PairLine line =
        result_format::RenderPairLine(first, second);
    Put(std::string_view(line.data(), line.size()));
  }
}

void SubjectFile::WritePhaseHeader(const PhaseSpec& phase) {
  Put(phase.header_text);
}

void SubjectFile::WriteTrialOpening(std::uint32_t trial_number,
                                    std::uint32_t stimulus, char side_letter) {
  Put(result_format::RenderTrialOpening(trial_number, stimulus, side_letter)
          .view());
}

void SubjectFile::WriteResponseRecord(Side chosen, bool correct, bool test_item,
                                      std::uint32_t reaction_time_ms) {
  const result_format::ResponseRecord record =
      result_format::RenderResponseRecord(chosen, correct, test_item,
                                          reaction_time_ms);
  Put(std::string_view(record.data(), record.size()));
}

void SubjectFile::Flush() {
  if (file_ == nullptr) {
    write_failed_ = true;
    return;
  }
  PayOwed();
  flush_failed_ = !file_->Flush();
  if (flush_failed_) write_failed_ = true;
}

bool SubjectFile::Close() {
  if (file_ == nullptr) {
    return false;
  }
  const bool closed = file_->Close();
  file_.reset();
  return closed;
}

ConfigName ReadExperimenterName(FileLayer& files) {
  const std::string bytes = files.ReadPrefix(kConfigFileName, kConfigScanLimit);
  return ExperimenterNameFromConfig(bytes, bytes.size() == kConfigScanLimit);
}

bool WriteExperimenterName(FileLayer& files, std::string_view name,
                           NameEncoding encoding) {
  if (encoding == NameEncoding::CodePage1250) {
    return files.Rewrite(kConfigFileName, name.substr(0, kHeaderNameLimit));
  }
  std::string bytes = "\xEF\xBB\xBF";
  bytes += FirstUtf8Characters(name, kHeaderNameLimit);
  return files.Rewrite(kConfigFileName, bytes);
}

namespace result_format {

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > kLanguageCodeLimit) return false;
  bool first = true;
  while (true) {
    const std::size_t hyphen = code.find('-');
    const std::string_view subtag = code.substr(0, hyphen);
    if (subtag.empty() || subtag.size() > 8) return false;
    if (first && subtag.size() < 2) return false;
    for (const char c : subtag) {
      if (!IsAsciiLetter(c) && (first || !IsAsciiDigit(c))) return false;
    }
    if (hyphen == std::string_view::npos) return true;
    code.remove_prefix(hyphen + 1);
    first = false;
  }
}

std::string TitleLine(std::string_view language_code) {
  if (NameEncodingOf(language_code) == NameEncoding::CodePage1250) {
    return std::string(kTitle);
  }
  KELORA_CHECK(IsLanguageCode(language_code));
  std::string line(kTitle);
  line += kTitleLanguageOpen;
  line += language_code;
  line += kTitleEncodingSeparator;
  line += kUtf8Encoding;
  line += kTitleLanguageClose;
  return line;
}

std::optional<Title> ReadTitleLine(std::string_view line) {
  if (line == kTitle) return Title{std::string(kHungarianCode)};
  if (!line.starts_with(kTitle)) return std::nullopt;
  line.remove_prefix(kTitle.size());
  if (!line.starts_with(kTitleLanguageOpen)) return std::nullopt;
  line.remove_prefix(kTitleLanguageOpen.size());
  const std::size_t separator = line.find(kTitleEncodingSeparator);
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view code = line.substr(0, separator);
  line.remove_prefix(separator + kTitleEncodingSeparator.size());
  if (!IsLanguageCode(code) ||
      line != std::string(kUtf8Encoding) + std::string(kTitleLanguageClose)) {
    return std::nullopt;
  }
  return Title{std::string(code), NameEncoding::Utf8};
}

DateBlock RenderDateBlock(const LocalTime& time) {
  DateBlock block{};
  auto put = [&block](std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), block.begin() + offset);
  };
  auto put_number = [&put](Field field, std::uint32_t value) {
    const DecimalText digits = FormatDecimal(value);
    put(field.offset, LastDigits(digits, field.width));
  };
  put_number(kYear, time.year);
  block[kYear.width] = kDateSeparator;
  put_number(kMonth, time.month);
  block[kMonth.offset + kMonth.width] = kDateSeparator;
  put_number(kDay, time.day);
  put(kDateLineSize, kLineEnd);
  put(kTimeLineOffset, kTimeLabel);
  put_number(kHour, time.hour);
  block[kHour.offset + kHour.width] = kTimeSeparator;
  put_number(kMinute, time.minute);
  block[kMinute.offset + kMinute.width] = kTimeSeparator;
  put_number(kSecond, time.second);
  put(kTimeLineOffset + kTimeLineSize, kLineEnd);
  return block;
}

PairLine RenderPairLine(std::uint8_t first_sound, std::uint8_t second_sound) {
  return {static_cast<char>('0' + first_sound), kPairSeparator,
          static_cast<char>('0' + second_sound), kLineEnd[0], kLineEnd[1]};
}

FieldText RenderTrialOpening(std::uint32_t trial_number, std::uint32_t stimulus,
                             char side_letter) {
  FieldText opening;
  AppendTrialNumber(opening, trial_number);
  AppendStimulus(opening, stimulus, side_letter);
  KELORA_CHECK(opening.length == kTrialOpeningSize);
  return opening;
}

ResponseRecord RenderResponseRecord(Side chosen, bool correct, bool test_item,
                                    std::uint32_t reaction_time_ms) {
  ResponseRecord record{};
  record.fill(' ');
  record[kChosenOffset] = SideLetter(chosen);
  record[kCorrectOffset] = correct ? kCorrectMark : kWrongMark;
  record[kTestMarkerOffset] = test_item ? kTestItemMark : kTrainedItemMark;
  const DecimalText digits = FormatDecimal(reaction_time_ms, Fill::Blanks);
  const std::string_view rt = LastDigits(digits, kReactionTime.width);
  std::copy(rt.begin(), rt.end(), record.begin() + kReactionTime.offset);
  record[kResponseRecordSize - 2] = kLineEnd[0];
  record[kResponseRecordSize - 1] = kLineEnd[1];
  return record;
}

}  // namespace result_format

}  // namespace kelora
