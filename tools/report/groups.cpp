// groups.cpp - reading the groups table: separator, quoting, the header and
// the checks on its rows.
#include "groups.h"

#include <algorithm>

#include "code_page_1250_utf8.h"
#include "csv.h"

namespace kelora::report {
namespace {

using Record = std::vector<std::string>;

// The header is the first line that holds anything.
char SniffSeparator(std::string_view text, char output_separator) {
  text.remove_prefix(std::min(text.find_first_not_of("\r\n"), text.size()));
  const std::string_view first_line =
      text.substr(0, text.find_first_of("\r\n"));
  if (first_line.find(output_separator) != std::string_view::npos) {
    return output_separator;
  }
  char best = output_separator;
  std::ptrdiff_t most = 0;
  for (const char candidate : {',', ';', '\t', '|'}) {
    const std::ptrdiff_t count =
        std::count(first_line.begin(), first_line.end(), candidate);
    if (count > most) {
      most = count;
      best = candidate;
    }
  }
  return best;
}

// An empty line, or one of separators only, as spreadsheets leave after the
// last row.
bool IsBlank(const Record& record) {
  return std::all_of(record.begin(), record.end(),
                     [](const std::string& field) { return field.empty(); });
}

// The column's number from 1 and its letters as a spreadsheet shows them:
// "3 (C)" for the third.
std::string ColumnName(std::size_t column) {
  std::string letters;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return std::to_string(column + 1) + " (" + letters + ")";
}

// A minus or not, digits, the mark and digits (-0,25). An integer such as
// 007 has no mark to change; thousands groups and units are text.
bool IsDecimalNumber(std::string_view field, char mark) {
  auto digits = [&field] {
    const std::size_t n =
        std::min(field.find_first_not_of("0123456789"), field.size());
    field.remove_prefix(n);
    return n > 0;
  };
  if (field.starts_with('-')) field.remove_prefix(1);
  if (!digits() || !field.starts_with(mark)) return false;
  field.remove_prefix(1);
  return digits() && field.empty();
}

// The decimal mark of a table as spreadsheets save CSV: split at , it has
// . for decimals; ; is the list separator where , is the decimal mark, and
// Excel in Hungary saves code page 1250 with , too. Else, as with tabs in
// UTF-8, the output's, which the same regional settings give.
char DecimalMarkOf(char separator, bool code_page_1250,
                   char output_decimal_mark) {
  if (separator == ',') return '.';
  if (separator == ';' || code_page_1250) return ',';
  return output_decimal_mark;
}

}  // namespace

void GroupTable::Add(GroupRow row) {
  row_of.emplace(row.participant, rows.size());
  rows.push_back(std::move(row));
}

const GroupRow* GroupTable::Find(std::string_view participant) const {
  if (row_of.size() == rows.size()) {
    const auto found = row_of.find(participant);
    return found == row_of.end() ? nullptr : &rows[found->second];
  }
  for (const GroupRow& row : rows) {
    if (row.participant == participant) return &row;
  }
  return nullptr;
}

std::optional<std::size_t> GroupTable::ColumnIndex(
    std::string_view name) const {
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (columns[k] == name) return k;
  }
  return std::nullopt;
}

GroupTable GroupTable::InDecimalMark(char mark) const {
  GroupTable table = *this;
  table.decimal_mark = mark;
  if (mark == decimal_mark) return table;
  for (GroupRow& row : table.rows) {
    for (std::string& field : row.fields) {
      if (IsDecimalNumber(field, decimal_mark)) {
        std::replace(field.begin(), field.end(), decimal_mark, mark);
      }
    }
  }
  return table;
}

GroupTableRead ReadGroupTable(std::string_view bytes, char output_separator,
                              char output_decimal_mark) {
  GroupTableRead result;
  // Excel's plain "CSV" is in the ANSI code page, Windows-1250 in Hungary.
  std::string converted;
  std::string_view text = bytes;
  if (!IsUtf8(bytes)) {
    converted = Cp1250ToUtf8(bytes);
    text = converted;
    result.code_page_1250 = true;
  }
  const char separator = SniffSeparator(text, output_separator);
  CsvRecords split = ReadCsvRecords(text, separator);
  if (!split.error.empty()) {
    result.error = split.error;
    return result;
  }
  std::size_t header = 0;
  while (header < split.rows.size() && IsBlank(split.rows[header])) ++header;
  if (header == split.rows.size() || split.rows[header][0] != "participant") {
    result.error =
        std::to_string(header < split.lines.size() ? split.lines[header] : 1) +
        ": the header's first column must be \"participant\"";
    return result;
  }
  const Record& names = split.rows[header];
  const std::size_t header_line = split.lines[header];
  std::vector<std::size_t> data;  // the rows after the header with a value
  for (std::size_t r = header + 1; r < split.rows.size(); ++r) {
    Record& record = split.rows[r];
    if (IsBlank(record)) continue;
    while (record.back().empty()) record.pop_back();
    if (record.size() > names.size()) {
      result.error = std::to_string(split.lines[r]) + ": " +
                     std::to_string(record.size()) +
                     " fields, more than the header's " +
                     std::to_string(names.size());
      return result;
    }
    record.resize(names.size());
    data.push_back(r);
  }
  GroupTable table;
  table.decimal_mark =
      DecimalMarkOf(separator, result.code_page_1250, output_decimal_mark);
  std::vector<std::size_t> kept;  // the columns after participant
  for (std::size_t c = 1; c < names.size(); ++c) {
    if (!names[c].empty()) {
      table.columns.push_back(names[c]);
      kept.push_back(c);
      continue;
    }
    const auto valued = std::find_if(data.begin(), data.end(), [&](auto r) {
      return !split.rows[r][c].empty();
    });
    if (valued != data.end()) {
      result.error = std::to_string(header_line) + ": column " + ColumnName(c) +
                     " has no name but values (the first on line " +
                     std::to_string(split.lines[*valued]) + "); name it";
      return result;
    }
  }
  for (const std::size_t r : data) {
    const Record& record = split.rows[r];
    const std::size_t line = split.lines[r];
    if (const GroupRow* earlier = table.Find(record[0])) {
      result.error = std::to_string(line) + ": participant \"" + record[0] +
                     "\" has a row already, on line " +
                     std::to_string(earlier->line);
      return result;
    }
    GroupRow row{record[0], {}, line};
    for (const std::size_t c : kept) row.fields.push_back(record[c]);
    table.Add(std::move(row));
  }
  result.table = std::move(table);
  return result;
}

}  // namespace kelora::report
