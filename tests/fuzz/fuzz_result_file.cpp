// fuzz_result_file.cpp - any bytes as a result file. The reader and the
// report built from what it reads must not crash, and what they give must
// hang together with the bytes: every examination, trial and error within
// the file's lines and in order, the trials of a phase numbered from 1, one
// table row per examination and per trial with as many fields as the
// header, the tables and plots well-formed UTF-8.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code_page_1250_utf8.h"
#include "formula_start.h"
#include "fuzz_check.h"
#include "report.h"
#include "result_format.h"
#include "result_reader.h"

namespace kelora::fuzz {
namespace {

// The lines as the reader numbers them: each LF ends one, and bytes after
// the last LF make one more.
std::size_t LineCount(std::string_view bytes) {
  std::size_t count =
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  if (!bytes.empty() && bytes.back() != '\n') ++count;
  return count;
}

std::size_t TitleCount(std::string_view bytes) {
  std::size_t count = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next =
        end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    // A CR before the line's LF, or before the end of the file where a
    // write was cut between the two, is no part of the line.
    if (end > start && bytes[end - 1] == '\r') --end;
    if (result_format::ReadTitleLine(bytes.substr(start, end - start))) {
      ++count;
    }
    start = next;
  }
  return count;
}

void CheckExamination(const Examination& exam, std::size_t lines) {
  Check(exam.first_line >= 2 && exam.first_line <= lines,
        "an examination begins within the file");
  Check(exam.phases_started <= kPhaseCount, "at most seven phases");
  Check(exam.reached_names || (exam.experimenter.empty() && !exam.date),
        "the date comes after the names");
  Check(exam.date || !exam.sound_pairs, "the pairs come after the date");
  Check(exam.sound_pairs || exam.phases_started == 0,
        "the phases come after the pairs");
  std::size_t line = exam.first_line;
  std::uint32_t phase = 0;
  std::uint32_t number = 0;
  for (const TrialRecord& t : exam.trials) {
    Check(t.line > line && t.line <= lines, "trial lines in order");
    line = t.line;
    Check(t.phase >= std::max<std::uint32_t>(phase, 1) &&
              t.phase <= exam.phases_started,
          "trials in the started phases, in order");
    if (t.phase != phase) number = 0;
    phase = t.phase;
    Check(t.trial == ++number, "the trials of a phase count from 1");
    Check(t.stimulus >= 1 && t.stimulus <= 8, "stimulus 1 to 8");
    Check(t.correct == (t.chosen == t.target), "correct means the target");
    Check(!t.test_item || t.phase == kPhaseCount,
          "test items only in the test phase");
  }
  if (exam.completed) {
    Check(phase == kPhaseCount && number == kTestLength && !exam.open_trial,
          "a completed examination ends with the 48th test answer");
  }
  if (exam.open_trial) {
    const OpenTrial& open = *exam.open_trial;
    Check(open.line > line && open.line <= lines, "the open trial comes last");
    Check(open.phase == exam.phases_started &&
              open.trial == (open.phase == phase ? number + 1 : 1),
          "the open trial is the next one of the last phase");
  }
}

// Rows and fields of a CSV text, quotes taken into account; every row must
// have the header's number of fields.
std::size_t CsvRows(std::string_view text, char separator) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t rows = 0;
  std::size_t fields = 1;
  std::size_t header_fields = 0;
  bool quoted = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == separator) {
      ++fields;
    } else if (!quoted && c == '\r') {
      Check(k + 1 < text.size() && text[k + 1] == '\n',
            "a CR outside quotes ends a row");
      ++k;
      if (rows == 0) header_fields = fields;
      Check(fields == header_fields, "every row has the header's fields");
      ++rows;
      fields = 1;
    } else {
      Check(quoted || c != '\n', "no bare LF outside quotes");
    }
  }
  Check(!quoted && fields == 1, "the table ends with a whole row");
  return rows;
}

}  // namespace
}  // namespace kelora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelora;
  using fuzz::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = fuzz::LineCount(bytes);

  const ReadResult read = ReadResultFile(bytes);
  for (const auto* list : {&read.errors, &read.warnings}) {
    for (const ReadError& error : *list) {
      Check(error.line >= 1 && error.line <= std::max<std::size_t>(lines, 1),
            "an error or a warning names a line of the file");
      Check(!error.message.empty() &&
                error.message.find('\n') == std::string::npos,
            "an error or a warning is one line");
    }
  }
  if (!read.is_result_file) {
    Check(read.examinations.empty() && read.warnings.empty() &&
              read.errors.size() == 1 && read.errors[0].line == 1,
          "no result file: one error at line 1 and nothing read");
    return 0;
  }
  Check(
      read.examinations.size() + read.errors.size() == fuzz::TitleCount(bytes),
      "each examination header gives an examination or an error");
  std::size_t index = 0;
  std::size_t trials = 0;
  for (const Examination& exam : read.examinations) {
    Check(exam.index > index, "examinations in file order");
    index = exam.index;
    fuzz::CheckExamination(exam, lines);
    trials += exam.trials.size();
  }

  // The report of the file, in the default format or Hungarian Excel's.
  report::CsvFormat format;
  if (size % 2 == 1) {
    format.separator = ';';
    format.decimal_mark = ',';
    format.byte_order_mark = true;
  }
  const report::ReportTexts texts =
      report::BuildReport({{"Kelora_fuzz", std::string(bytes)}}, format, true);
  // And one warning per name that a spreadsheet takes for a formula.
  std::vector<std::string> formula_names;
  for (const Examination& exam : read.examinations) {
    for (const std::string& name :
         {"p" + exam.participant, "e" + exam.experimenter}) {
      if (FormulaStart(name.substr(1)) != 0 &&
          std::find(formula_names.begin(), formula_names.end(), name) ==
              formula_names.end()) {
        formula_names.push_back(name);
      }
    }
  }
  Check(
      texts.messages.size() == read.errors.size() &&
          texts.warnings.size() == read.warnings.size() + formula_names.size(),
      "one message per error and per warning");
  Check(fuzz::CsvRows(texts.summary, format.separator) ==
            1 + read.examinations.size(),
        "one summary row per examination");
  Check(fuzz::CsvRows(texts.trials, format.separator) == 1 + trials,
        "one trials row per answered trial");
  Check(texts.plots.size() == read.examinations.size(),
        "one plot per examination");
  Check(IsUtf8(texts.summary) && IsUtf8(texts.trials), "the tables are UTF-8");
  for (const report::Plot& plot : texts.plots) {
    Check(IsUtf8(plot.svg), "the plots are UTF-8");
  }
  return 0;
}
