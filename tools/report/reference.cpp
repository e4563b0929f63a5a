// reference.cpp - reads a reference sample, and ranks a participant's
// measures among its values exactly, in the ten-thousandths the summary
// writes.
#include "reference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "csv.h"
#include "dropped_run.h"
#include "file_system.h"
#include "folders.h"
#include "groups.h"
#include "inputs.h"
#include "participants.h"
#include "report.h"
#include "tables.h"

namespace kelora::report {
namespace {

// Loads a reference sample into one common form from either of two sources, then scores a
// participant's measures against it and words the outcome as cells and sentences. ReadReference
// picks the reader by whether the folder has a description file, and both readers return a
// Reference with measures as whole ten-thousandths, so the scoring need not know the source.
// ReferenceMatch borrows that Reference, selects the participants to compare with and passes their
// values to the percentile and z-score functions. The measures are matched by position throughout,
// so kReferenceMeasures, WrittenMeasures and the pct and z arrays must keep the same order.
constexpr const char* kDescriptionFile = "dataset_description.json";
constexpr const char* kSummaryFile =
    "task-acqequiv_description-summary_data.csv";
// Four decimals as a whole number. The four-digit loop in WrittenValueOf and the four decimals
// WrittenMeasuresOf asks of FormatFixed rest on the same precision, so the three change together.
constexpr std::int64_t kScale = 10000;

// The text of the JSON string that begins at text[at] (its opening quote),
// its escapes undone (\uXXXX to UTF-8, outside the surrogates).
std::string JsonStringAt(std::string_view text, std::size_t at) {
  // Stops at the first unescaped quote, or at the end of the text when the string is not closed.
  std::string value;
  for (std::size_t k = at + 1; k < text.size() && text[k] != '"'; ++k) {
    // A backslash as the very last character has nothing to escape and is kept as it is.
    if (text[k] != '\\' || k + 1 >= text.size()) {
      value += text[k];
      continue;
    }
    const char c = text[++k];
    if (c == 'n') {
      value += '\n';
    } else if (c == 't') {
      // Four characters must follow the u, or the u is taken as a plain character by the last
      // branch. A character that is no hex digit counts as 0.
      value += '\t';
    } else if (c == 'u' && k + 4 < text.size()) {
      unsigned code = 0;
      for (std::size_t d = 1; d <= 4; ++d) {
        const char h = text[k + d];
        const int digit = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : 0;
        code = code * 16 + static_cast<unsigned>(digit);
      }
      // Steps over the four digits; the loop's own ++k then moves on to the character after them.
      k += 4;
      if (code < 0x80) {
        value += static_cast<char>(code);
      } else if (code < 0x800) {
        value += static_cast<char>(0xc0 | (code >> 6));
        value += static_cast<char>(0x80 | (code & 0x3f));
      } else {
        value += static_cast<char>(0xe0 | (code >> 12));
        value += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        value += static_cast<char>(0x80 | (code & 0x3f));
      }
    } else {
      // A quote, backslash or slash after the backslash stands for itself.
      value += c;
    }
  }
  return value;
}

// The dataset's own "name": the first key of that name, which in a
// description --share wrote is the top level's.
std::optional<std::string> DatasetName(std::string_view json) {
  const std::size_t key = json.find("\"name\"");
  if (key == std::string_view::npos) return std::nullopt;
  // Without a colon the inner find gives npos, and a search from npos finds nothing, so that case
  // ends in the nullopt below as well.
  const std::size_t quote = json.find('"', json.find(':', key));
  if (quote == std::string_view::npos) return std::nullopt;
  return JsonStringAt(json, quote);
}

// The last part of the path as display text. Trailing separators go first, since the name would
// otherwise be empty for "sample/"; the size check keeps a lone "/" from being trimmed away.
std::string FolderName(const std::string& folder) {
  std::string trimmed = folder;
  while (trimmed.size() > 1 &&
         (trimmed.back() == '/' || trimmed.back() == '\\')) {
    trimmed.pop_back();
  }
  return PathText(trimmed.substr(NameStart(trimmed)));
}

// The position of the first column of exactly this name; case and spaces count.
std::optional<std::size_t> Find(const std::vector<std::string>& columns,
                                std::string_view name) {
  const auto at = std::find(columns.begin(), columns.end(), name);
  if (at == columns.end()) return std::nullopt;
  return static_cast<std::size_t>(at - columns.begin());
}

// A ReferenceRead without a reference is how a refusal is told: ReadReference tests the optional,
// not the error text.
ReferenceRead Refused(std::string error) { return {std::nullopt, error}; }

// The participants of a dataset's summary file.
ReferenceRead ReadDataset(const std::string& folder, Reference reference) {
  // The reference comes in with folder, name and group already set; this fills in the rest. The
  // work goes in three steps: check the header, let FirstCompletedExaminations choose one row per
  // participant, then turn the chosen rows into ReferenceParticipants.
  std::string error;
  // The description gives nothing but the name, so failing to read it is no refusal: the folder's
  // name set by ReadReference stays.
  if (const std::optional<std::string> json =
          ReadWholeFile(JoinPath(folder, kDescriptionFile), error)) {
    if (const std::optional<std::string> name = DatasetName(*json)) {
      reference.name = *name;
    }
  }
  const std::string path = JoinPath(JoinPath(folder, "data"), kSummaryFile);
  const std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes) {
    return Refused(PathText(path) +
                   ": cannot read the dataset's summary: " + error);
  }
  std::vector<std::vector<std::string>> rows = ReadCsvRows(*bytes, ',');
  // An empty file gets one empty header row, so that front() is valid and the check below reports
  // the needed columns as missing.
  if (rows.empty()) rows.emplace_back();
  const std::vector<std::string> header = rows.front();
  // All missing columns are gathered before refusing, so that one message names them together.
  std::vector<std::string> missing;
  for (const char* needed :
       {"participant", "completed", "nat", "aler", "rer", "ger"}) {
    if (!Find(header, needed)) missing.push_back(needed);
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::string& name : missing) {
      list += (list.empty() ? "" : ", ") + name;
    }
    return Refused(PathText(path) + ": no column " + list +
                   ": not a summary of the measures");
  }
  // The columns after the summary's own ones are the lab's groups table's.
  std::vector<std::string> added;
  // Find cannot be empty here, since a header without "ger" was refused above. Columns before
  // "ger" are not looked at for groups.
  for (std::size_t c = *Find(header, "ger"); c < header.size(); ++c) {
    if (!IsTableColumn(header[c])) added.push_back(header[c]);
  }
  const auto age = AgeColumnOf(header);
  reference.has_age = age.has_value();
  reference.group_column = GroupColumnOf(added);
  const auto group = reference.group_column.empty()
                         ? std::nullopt
                         : Find(header, reference.group_column);
  const auto date = Find(header, "date"), time = Find(header, "time");
  // An absent column and a row shorter than the header both give an empty cell, so optional
  // columns such as date and age need no checks of their own below.
  auto cell = [](const std::vector<std::string>& row,
                 std::optional<std::size_t> c) {
    return c && *c < row.size() ? row[*c] : std::string();
  };
  std::vector<StudyExamination> exams;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    StudyExamination exam;
    exam.participant = cell(rows[r], Find(header, "participant"));
    exam.completed = cell(rows[r], Find(header, "completed")) == "1";
    exam.start = cell(rows[r], date) + " " + cell(rows[r], time);
    // Carries the row's index as text through the choice of examinations, so that the chosen one
    // leads back to its row in rows. It starts at 1 because row 0 is the header.
    exam.summary_cells = std::to_string(r);
    exams.push_back(std::move(exam));
  }
  // The map points at elements of exams, so exams must not grow or move from here on.
  const auto chosen = FirstCompletedExaminations(exams);
  for (const StudyExamination& exam : exams) {
    const auto found = chosen.find(exam.participant);
    // Comparing addresses keeps exactly the chosen examination of a participant, and going through
    // exams rather than the map keeps the order of the file.
    if (found == chosen.end() || found->second != &exam) continue;
    const std::vector<std::string>& row =
        rows[static_cast<std::size_t>(std::stoul(exam.summary_cells))];
    // The group is tested after the choice: a participant whose first completed examination is in
    // another group is left out, not represented by a later one.
    if (reference.group && cell(row, group) != *reference.group) continue;
    ReferenceParticipant participant;
    participant.participant = exam.participant;
    if (age) participant.age = AgeOf(cell(row, age));
    for (std::size_t m = 0; m < kReferenceMeasures.size(); ++m) {
      // A cell that is no such number leaves this one measure empty; the participant still counts
      // in the sample.
      participant.values[m] =
          WrittenValueOf(cell(row, Find(header, kReferenceMeasures[m])));
    }
    reference.participants.push_back(std::move(participant));
  }
  return {std::move(reference), ""};
}

// The participants of a folder of result files and its groups table.
ReferenceRead ReadResultFolder(const std::string& folder, Reference reference,
                               const InputFiles& inputs) {
  std::vector<SourceFile> files;
  for (const std::string& path : inputs.paths) {
    std::string error;
    // A file that cannot be read is left out and the others go on.
    if (std::optional<std::string> bytes = ReadWholeFile(path, error)) {
      files.push_back({path, std::move(*bytes)});
    }
  }
  std::optional<GroupTable> groups;
  std::string groups_path;
  // Filled with the folder alone, as the form in which GroupsTableFor takes the place to look.
  DroppedRun run;
  run.inputs = {folder};
  if (const std::optional<std::string> path = GroupsTableFor(run)) {
    std::string error;
    const std::optional<std::string> bytes = ReadWholeFile(*path, error);
    if (!bytes) {
      return Refused(PathText(*path) + ": cannot read: " + error);
    }
    GroupTableRead read = ReadGroupTable(*bytes, ',');
    if (!read.table) return Refused(PathText(*path) + ":" + read.error);
    groups = std::move(read.table);
    groups_path = *path;
  }
  StudyData study;
  if (groups) {
    // study holds a plain pointer to the local table, so groups must stay alive and unchanged
    // until BuildReport has returned.
    study.groups = &*groups;
    study.groups_path = groups_path;
    reference.group_column = GroupColumnOf(groups->columns);
    study.group_by = reference.group_column;
  }
  const ReportTexts texts = BuildReport(files, CsvFormat{}, false, study);
  const std::optional<std::size_t> age =
      groups ? AgeColumnOf(groups->columns) : std::nullopt;
  reference.has_age = age.has_value();
  for (const ParticipantRow& row : texts.participants) {
    if (reference.group && row.group != *reference.group) continue;
    ReferenceParticipant participant;
    participant.participant = row.participant;
    // The age's position is one in the groups table's columns, which is how joined is indexed; a
    // participant the table does not list has no such cells to read.
    if (age && row.in_groups_table) participant.age = AgeOf(row.joined[*age]);
    participant.values = WrittenMeasuresOf(row.first.measures);
    reference.participants.push_back(std::move(participant));
  }
  return {std::move(reference), ""};
}

// Rounds a non-negative ratio of whole numbers half up to whole units.
std::int64_t RoundHalfUp(std::int64_t numerator, std::int64_t denominator) {
  return (2 * numerator + denominator) / (2 * denominator);
}

// Writes a whole number of 10^-decimals units without floating point: -43 with 2 decimals has
// magnitude 43 and power 100, so the text is "-", "0", "." and "43". The sign is kept apart
// because -43 / 100 is 0, which would lose it.
std::string WithDecimals(std::int64_t units, int decimals) {
  const bool negative = units < 0;
  const std::int64_t magnitude = negative ? -units : units;
  std::int64_t power = 1;
  for (int d = 0; d < decimals; ++d) power *= 10;
  // The fraction's digits, zero-filled from the left: units % power has at
  // most `decimals` of them.
  std::string digits(static_cast<std::size_t>(decimals), '0');
  // Fills the digits from the right; those not reached stay '0', so 5 with 2 decimals gives "05".
  for (std::int64_t rest = magnitude % power, at = decimals; rest > 0;
       rest /= 10) {
    digits[static_cast<std::size_t>(--at)] = static_cast<char>('0' + rest % 10);
  }
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / power);
  text += '.';
  text += digits;
  return text;
}

}  // namespace

// The ratios pass through their four-decimal text and back, so that a value computed here equals
// the same value read from a summary file, and ties are counted as ties. A ratio that is not there
// stays empty.
WrittenMeasures WrittenMeasuresOf(const Measures& measures) {
  WrittenMeasures values;
  values[0] = std::int64_t{measures.acquisition.trials} * kScale;
  const std::optional<Fraction> ratios[] = {
      measures.acquisition.error_ratio, measures.retrieval.error_ratio,
      measures.generalisation.error_ratio};
  for (std::size_t k = 0; k < 3; ++k) {
    if (ratios[k]) {
      values[k + 1] = WrittenValueOf(FormatFixed(*ratios[k], 4, '.'));
    }
  }
  return values;
}

// Reads the digits straight into whole numbers, so "0.0862" is 0 * 10000 + 862 with no binary
// rounding. A plus sign, spaces, an exponent, a bare mark as in "58." or more than four decimals
// make it empty; nothing is rounded to fit.
std::optional<std::int64_t> WrittenValueOf(std::string_view text,
                                           char decimal_mark) {
  // The sign is remembered on its own, because the whole part of "-0.5" is 0 and could not carry
  // it: the result is -(0 + 5000).
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const std::size_t mark = text.find(decimal_mark);
  const std::string_view whole = text.substr(0, mark);
  const std::string_view part =
      mark == std::string_view::npos ? "" : text.substr(mark + 1);
  // Twelve whole digits times 10000 stay below 10^16, well within 64 bits, so the arithmetic below
  // cannot overflow.
  if (whole.empty() || whole.size() > 12 || part.size() > 4 ||
      (mark != std::string_view::npos && part.empty())) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (const char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  std::int64_t fraction = 0;
  // Missing decimals are read as '0': the part "5" becomes 5000.
  for (std::size_t k = 0; k < 4; ++k) {
    const char c = k < part.size() ? part[k] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    fraction = fraction * 10 + (c - '0');
  }
  value = value * kScale + fraction;
  return negative ? -value : value;
}

std::optional<std::size_t> AgeColumnOf(
    const std::vector<std::string>& columns) {
  // The order of this list decides, not that of the columns: a table with kor before age gives
  // age.
  for (const char* name : {"age", "\xC3\xA9letkor", "kor"}) {
    if (const auto at = Find(columns, name)) return at;
  }
  return std::nullopt;
}

// Takes a decimal comma as well as a point: "34,5" is 34.5.
std::optional<double> AgeOf(std::string_view field) {
  std::string text(field);
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty() || text.size() > 12) return std::nullopt;
  char* end = nullptr;
  const double age = std::strtod(text.c_str(), &end);
  // The whole field must be consumed, so "34 years" is no age. The range is written as a negated
  // test so that a NaN, which strtod accepts as text, fails it too.
  if (end != text.c_str() + text.size() || !(age >= 0 && age < 200)) {
    return std::nullopt;
  }
  return age;
}

bool IsDatasetFolder(const std::string& folder) {
  return KindOf(folder) == PathKind::Folder &&
         KindOf(JoinPath(folder, kDescriptionFile)) == PathKind::File;
}

// Sets the fields that hold for both kinds of reference, hands over to the reader of that kind,
// and refuses a sample that came out empty. Reference-wide errors are worded here, errors in one
// file by the readers.
ReferenceRead ReadReference(const std::string& folder,
                            const std::optional<std::string>& group) {
  Reference reference;
  reference.folder = folder;
  // The fallback name; a dataset's own name replaces it in ReadDataset.
  reference.name = FolderName(folder);
  reference.group = group;
  const std::string shown = PathText(folder);
  if (KindOf(folder) != PathKind::Folder) {
    return Refused("--reference " + shown +
                   ": no folder: give a dataset written by --share or a "
                   "folder of result files");
  }
  ReferenceRead read;
  if (IsDatasetFolder(folder)) {
    read = ReadDataset(folder, std::move(reference));
  } else {
    InputFiles inputs = FindInputFiles({folder});
    // Report texts are taken out before the emptiness check, so that a folder holding nothing else
    // is refused as no reference.
    std::erase_if(inputs.paths, [](const std::string& path) {
      return path.ends_with("report.txt");
    });
    if (inputs.paths.empty()) {
      return Refused("--reference " + shown +
                     ": neither a dataset written by --share "
                     "(dataset_description.json) nor a folder of result "
                     "files (Kelora_*)");
    }
    read = ReadResultFolder(folder, std::move(reference), inputs);
  }
  if (!read.reference) return read;
  const Reference& taken = *read.reference;
  // Tested before the general case below, so that an empty sample is put down to the group asked
  // for, and to the lack of a group column where that is the cause.
  if (group && taken.participants.empty()) {
    if (taken.group_column.empty()) {
      return Refused("--reference-group " + *group + ": the reference " +
                     shown + " has no column of groups");
    }
    return Refused("--reference-group " + *group + ": the reference " + shown +
                   " has no completed examination of \"" + *group +
                   "\" in its column \"" + taken.group_column + "\"");
  }
  if (taken.participants.empty()) {
    return Refused("--reference " + shown +
                   ": holds no completed examination to compare with");
  }
  return read;
}

// Works in tenths of a percent in whole numbers, so halves round exactly. With 4 values, 1 below
// and 1 equal: 500 * 3 / 4 = 375, written "37.5". With 8 values and 1 equal alone: 62.5 rounds to
// 63, written "6.3".
std::string PercentileRankText(std::span<const std::int64_t> values,
                               std::int64_t x) {
  if (values.empty()) return "";
  std::int64_t below = 0, equal = 0;
  for (const std::int64_t v : values) {
    below += v < x;
    equal += v == x;
  }
  // 100 (below + equal / 2) / n in tenths: 500 (2 below + equal) / n.
  const auto n = static_cast<std::int64_t>(values.size());
  return WithDecimals(RoundHalfUp(500 * (2 * below + equal), n), 1);
}

// Multiplying the deviations by n avoids a rounded mean, and the n cancels out of the quotient, as
// does the scale of the values. For 1, 2, 3 and x = 3: sum 6, numerators -3, 0, 3, squares 18, so
// z = (9 - 6) / sqrt(18 / 2) = 1, written "1.00".
std::string ZScoreText(std::span<const std::int64_t> values, std::int64_t x) {
  if (values.size() < 2) return "";
  const auto n = static_cast<double>(values.size());
  // In whole numbers as far as they go: the sum and the sum of squares of
  // the deviations' numerators, n * v - sum.
  long double sum = 0;
  for (const std::int64_t v : values) sum += static_cast<long double>(v);
  long double squares = 0;
  for (const std::int64_t v : values) {
    const long double d = n * static_cast<long double>(v) - sum;
    squares += d * d;
  }
  // Equal values give a spread of 0, and the division below would have no meaning.
  if (squares == 0) return "";
  // z = (n x - sum) / sqrt(squares / (n - 1)).
  const long double z =
      (n * static_cast<long double>(x) - sum) / std::sqrt(squares / (n - 1));
  // Rounding the magnitude and putting the sign back afterwards takes halves away from zero on
  // both sides: -0.125 becomes 13 hundredths, then "-0.13".
  const long double hundredths = std::floor(std::fabs(z) * 100 + 0.5L);
  const auto units = static_cast<std::int64_t>(hundredths);
  // A small negative z such as -0.004 rounds to 0 units and is written "0.00", without a sign.
  return WithDecimals(z < 0 && units != 0 ? -units : units, 2);
}

// Keeps the address of the reference, which must outlive this object and keep its participants in
// place, since Compared returns pointers to them.
ReferenceMatch::ReferenceMatch(const Reference& reference, bool match_age,
                               double window)
    : reference_(&reference), match_age_(match_age), window_(window) {}

std::vector<const ReferenceParticipant*> ReferenceMatch::Compared(
    std::optional<double> age) const {
  std::vector<const ReferenceParticipant*> compared;
  // With matching on, a participant of unknown age is compared with nobody rather than with the
  // whole sample.
  if (match_age_ && !age) return compared;
  // Both ages and the window are rounded to whole thousandths first, so that a difference of
  // exactly the window is kept: 34.1 and 29.1 with a window of 5 give 5000 > 5000, which is false.
  // Reference participants without an age drop out when matching is on.
  for (const ReferenceParticipant& p : reference_->participants) {
    // Ages of tenths at most are compared in tenths, so that the bound holds.
    if (match_age_ && (!p.age || std::fabs(std::round(*p.age * 1000) -
                                           std::round(*age * 1000)) >
                                     std::round(window_ * 1000))) {
      continue;
    }
    compared.push_back(&p);
  }
  return compared;
}

ReferenceComparison ReferenceMatch::Compare(const WrittenMeasures& values,
                                            std::optional<double> age) const {
  ReferenceComparison result;
  // Leaves n empty, which tells an unknown age from a known one with nobody in the window, where n
  // is 0.
  if (match_age_ && !age) return result;
  const std::vector<const ReferenceParticipant*> compared = Compared(age);
  // Set before the check on the number, so that the count is shown even when it is too small for
  // scores.
  result.n = compared.size();
  if (compared.size() < kLeastReference) return result;
  for (std::size_t m = 0; m < values.size(); ++m) {
    if (!values[m]) continue;
    std::vector<std::int64_t> reference;
    for (const ReferenceParticipant* p : compared) {
      // Participants without this measure are left out of its values, so a measure may rest on
      // fewer values than n says.
      if (p->values[m]) reference.push_back(*p->values[m]);
    }
    result.pct[m] = PercentileRankText(reference, *values[m]);
    result.z[m] = ZScoreText(reference, *values[m]);
  }
  return result;
}

// Must list the columns in the order in which ReferenceCells pushes its cells: ref_n, then a
// percentile and a z-score for each measure, nine in all.
std::vector<std::string> ReferenceColumns() {
  std::vector<std::string> columns = {"ref_n"};
  for (const char* measure : kReferenceMeasures) {
    columns.push_back(std::string(measure) + "_pct");
    columns.push_back(std::string(measure) + "_z");
  }
  return columns;
}

std::vector<std::string> ReferenceCells(const ReferenceComparison& compared) {
  // An n of 0 is written "0"; an empty n gives an empty cell.
  std::vector<std::string> cells = {compared.n ? std::to_string(*compared.n)
                                               : std::string()};
  for (std::size_t m = 0; m < compared.pct.size(); ++m) {
    cells.push_back(compared.pct[m]);
    cells.push_back(compared.z[m]);
  }
  return cells;
}

std::string AgeText(double age) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", age);
  std::string written = text;
  if (written.ends_with(".0")) written.resize(written.size() - 2);
  return written;
}

std::string AgeRangeText(const Reference& reference) {
  std::optional<double> low, high;
  for (const ReferenceParticipant& p : reference.participants) {
    if (!p.age) continue;
    // value_or makes the first known age both the low and the high bound. The two are set
    // together, so testing low alone is enough after the loop.
    low = std::min(low.value_or(*p.age), *p.age);
    high = std::max(high.value_or(*p.age), *p.age);
  }
  if (!low) return "unknown";
  return AgeText(*low) + " to " + AgeText(*high);
}

std::string MatchingText(const ReferenceMatch& match, bool study_has_age) {
  if (match.matches_age()) {
    return "by age, within " + AgeText(match.window()) +
           " years (bounds included)";
  }
  const bool reference_has_age = match.reference().has_age;
  // The case of both lacking an age comes first; the tests after it would otherwise blame one side
  // alone.
  if (!study_has_age && !reference_has_age) {
    return "not by age: neither the groups table nor the reference has an "
           "age column (age, \xC3\xA9letkor or kor)";
  }
  if (!reference_has_age) {
    return "not by age: the reference has no age column (age, "
           "\xC3\xA9letkor or kor)";
  }
  return "not by age: the study has no groups table with an age column "
         "(age, \xC3\xA9letkor or kor)";
}

std::string ReferenceSentenceEnglish(const ReferenceMatch& match) {
  const Reference& reference = match.reference();
  // The n given here is the size of the whole sample. With age matching, the number a participant
  // was compared with can be smaller and stands in ref_n.
  std::string text =
      "Each participant's NAT, ALER, RER and GER were compared with the "
      "reference sample \"" +
      reference.name +
      "\" (n = " + std::to_string(reference.participants.size());
  if (reference.has_age) text += ", aged " + AgeRangeText(reference);
  text += ")";
  if (reference.group) {
    text += ", its group \"" + *reference.group + "\"";
  }
  // The 10 in the sentence is kLeastReference written out, here, in the Hungarian sentence and in
  // ReferenceDocumentation; a change of the constant needs all three.
  text += match.matches_age()
              ? ", each against the reference participants within " +
                    AgeText(match.window()) +
                    " years of their age (at least 10 needed)"
              : ", each against the whole sample (not matched by age)";
  return text + ", as a percentile rank (mid-rank) and a z-score (sample SD).";
}

std::string ReferenceSentenceHungarian(const ReferenceMatch& match) {
  const Reference& reference = match.reference();
  std::string text =
      "A r\xC3\xA9sztvev\xC5\x91k NAT, ALER, RER \xC3\xA9s GER \xC3\xA9rt\xC3"
      "\xA9keit a(z) \"" +
      reference.name + "\" referenciaminta (n = " +
      std::to_string(reference.participants.size());
  if (reference.has_age) {
    std::string range = AgeRangeText(reference);
    // Turns the English range into the Hungarian form: the 4 characters of " to " become an en
    // dash and decimal points become commas, so "20.5 to 80" reads 20,5–80. It relies on the
    // wording of AgeRangeText.
    if (const std::size_t to = range.find(" to "); to != std::string::npos) {
      range.replace(to, 4, "\xE2\x80\x93");
    }
    std::replace(range.begin(), range.end(), '.', ',');
    text += ", " + range + " \xC3\xA9ves";
  }
  text += ")";
  // The sample's name stands before this in either case; the ending of the noun phrase depends on
  // whether a group follows.
  if (reference.group) {
    text += " \"" + *reference.group + "\" csoportj\xC3\xA1hoz";
  } else {
    text += " r\xC3\xA9sztvev\xC5\x91ihez";
  }
  std::string window = AgeText(match.window());
  std::replace(window.begin(), window.end(), '.', ',');
  // The literal is split before "bb 10" on purpose: b is a hex digit, so joined to the escape
  // before it, it would be read as part of that escape.
  text += match.matches_age()
              ? " hasonl\xC3\xADtottuk, mindegyiket a kor\xC3\xA1hoz "
                "k\xC3\xA9pest legfeljebb " +
                    window +
                    " \xC3\xA9vvel fiatalabb vagy id\xC5\x91sebb "
                    "referenciar\xC3\xA9sztvev\xC5\x91kh\xC3\xB6z "
                    "(legal\xC3\xA1"
                    "bb 10 kellett)"
              : " hasonl\xC3\xADtottuk, mindegyiket a teljes mint\xC3\xA1hoz "
                "(\xC3\xA9letkori illeszt\xC3\xA9s n\xC3\xA9lk\xC3\xBCl)";
  return text +
         ", percentilis rangk\xC3\xA9nt (k\xC3\xB6z\xC3\xA9ps\xC5\x91 rang) "
         "\xC3\xA9s z-\xC3\xA9rt\xC3\xA9kk\xC3\xA9nt (minta sz\xC3\xB3r\xC3"
         "\xA1sa).";
}

// Fixed text that restates in words the column names, the rounding and the least number compared,
// so it has to follow changes in ReferenceColumns, PercentileRankText, ZScoreText and Compare.
std::string ReferenceDocumentation() {
  return "With --reference DATASET, the summary and the participants table "
         "gain,\n"
         "after the measures:\n"
         "  ref_n                   the reference participants compared with "
         "(each one's\n"
         "                          first completed examination; with ages "
         "on both\n"
         "                          sides, those within --reference-age-"
         "window years)\n"
         "  nat_pct, aler_pct, rer_pct, ger_pct\n"
         "                          percentile rank among them: percent "
         "below plus half\n"
         "                          the percent equal, rounded half up to "
         "one decimal\n"
         "  nat_z, aler_z, rer_z, ger_z\n"
         "                          z-score, (value - mean) / sample SD of "
         "theirs, two\n"
         "                          decimals (empty when the SD is 0)\n"
         "Values are compared as the summary writes them (ratios to four "
         "decimals).\n"
         "With fewer than 10 compared, the percentiles and z-scores are "
         "empty.\n";
}

}  // namespace kelora::report
