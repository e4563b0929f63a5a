// subject_file.cpp - the bytes of the result file, aa.cfg, the decimal
// fields and the status-bar texts.
#include "subject_file.h"

#include <algorithm>

#include "check.h"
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
  out.Append("Trial"sv);
  out.Append(LastDigits(number, 4));
  out.Append(" "sv);
}

// Stimulus digit, ",", target letter, blank.
void AppendStimulus(FieldText& out, std::uint32_t stimulus, char side_letter) {
  const char bytes[4] = {static_cast<char>('0' + stimulus), ',', side_letter,
                         ' '};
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

std::string SubjectFileName(std::string_view participant_name) {
  std::string name = "Kelora_";
  name.append(participant_name.substr(0, kFileNameNameLimit));
  return name;
}

SubjectFile::~SubjectFile() { Close(); }

bool SubjectFile::Open(const std::string& file_name) {
  KELORA_CHECK(file_ == nullptr);
  OpenResult result = files_.OpenForAppend(file_name);
  file_ = std::move(result.file);
  error_ = std::move(result.error);
  return file_ != nullptr;
}

void SubjectFile::Put(std::string_view bytes) {
  if (file_ == nullptr || !file_->Write(bytes)) {
    write_failed_ = true;
  }
}

void SubjectFile::WriteExaminationHeader(std::string_view participant_name,
                                         std::string_view experimenter_name) {
  Put("\r\nKelora - Acq. Equiv.\r\nSubject ID: "sv);
  Put(participant_name.substr(0, kHeaderNameLimit));
  Put("\r\n"sv);
  Put("Experimenter: "sv);
  Put(experimenter_name.substr(0, kHeaderNameLimit));
  Put("\r\n"sv);
}

void SubjectFile::WriteDateBlock(const SoundAssignment& assignment) {
  const LocalTime now = files_.Now();
  std::array<char, 28> block{};
  auto put = [&block](std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), block.begin() + offset);
  };
  auto put_number = [&put](std::size_t offset, std::uint32_t value,
                           std::size_t width) {
    const DecimalText digits = FormatDecimal(value);
    put(offset, LastDigits(digits, width));
  };
  put_number(0, now.year, 4);
  put(4, "."sv);
  put_number(5, now.month, 2);
  put(7, "."sv);
  put_number(8, now.day, 2);
  put(10, "\r\nTime: "sv);
  put_number(18, now.hour, 2);
  put(20, ":"sv);
  put_number(21, now.minute, 2);
  put(23, ":"sv);
  put_number(24, now.second, 2);
  put(26, "\r\n"sv);
  Put(std::string_view(block.data(), block.size()));

  for (unsigned p = 0; p < 4; ++p) {
    const auto [first, second] = assignment.Pair(p);
    const char line[5] = {static_cast<char>('0' + first), ',',
                          static_cast<char>('0' + second), '\r', '\n'};
    Put(std::string_view(line, 5));
  }
}

void SubjectFile::WritePhaseHeader(const PhaseSpec& phase) {
  Put(phase.header_text);
}

void SubjectFile::WriteTrialOpening(std::uint32_t trial_number,
                                    std::uint32_t stimulus, char side_letter) {
  FieldText opening;
  AppendTrialNumber(opening, trial_number);
  AppendStimulus(opening, stimulus, side_letter);
  KELORA_CHECK(opening.length == 14);
  Put(opening.view());
}

void SubjectFile::WriteResponseRecord(Side chosen, bool correct, bool test_item,
                                      std::uint32_t reaction_time_ms) {
  std::array<char, 13> record{};
  record[0] = SideLetter(chosen);
  record[1] = ' ';
  record[2] = correct ? '1' : '0';
  record[3] = ' ';
  record[4] = test_item ? '*' : ' ';
  record[5] = ' ';
  const DecimalText digits = FormatDecimal(reaction_time_ms, Fill::Blanks);
  const std::string_view rt = LastDigits(digits, 5);
  std::copy(rt.begin(), rt.end(), record.begin() + 6);
  record[11] = '\r';
  record[12] = '\n';
  Put(std::string_view(record.data(), record.size()));
}

bool SubjectFile::Close() {
  if (file_ == nullptr) {
    return false;
  }
  const bool closed = file_->Close();
  file_.reset();
  return closed;
}

std::string ReadExperimenterName(FileLayer& files) {
  std::string bytes = files.ReadPrefix(kConfigFileName, kConfigReadLimit);
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) {
    bytes.resize(zero);
  }
  return bytes;
}

bool WriteExperimenterName(FileLayer& files, std::string_view name) {
  return files.Rewrite(kConfigFileName, name.substr(0, kHeaderNameLimit));
}

}  // namespace kelora
