// groups.cpp - reading the groups table: separator, quoting, the header and
// the checks on its rows.
#include "groups.h"

#include <algorithm>

namespace kelora::report {
namespace {

using Record = std::vector<std::string>;

struct Records {
  std::vector<Record> records;
  std::vector<std::size_t> lines;  // the line each record starts on
  std::string error;
};

// Splits the text into records. A quoted field may hold separators, line
// ends and doubled quotes.
Records SplitRecords(std::string_view text, char separator) {
  Records result;
  Record record;
  std::string field;
  bool in_quotes = false;
  bool quoted = false;  // the field began with a quote
  bool record_open = false;
  std::size_t line = 1;
  std::size_t record_line = 1;
  auto end_field = [&] {
    record.push_back(std::move(field));
    field.clear();
    quoted = false;
  };
  auto end_record = [&] {
    end_field();
    result.records.push_back(std::move(record));
    result.lines.push_back(record_line);
    record.clear();
    record_open = false;
  };
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (!record_open) {
      record_open = true;
      record_line = line;
    }
    if (in_quotes) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        field += '"';
        ++k;
      } else if (c == '"') {
        in_quotes = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '"' && field.empty() && !quoted) {
      in_quotes = true;
      quoted = true;
    } else if (c == separator) {
      end_field();
    } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
      continue;  // the LF ends the record
    } else if (c == '\n') {
      end_record();
      ++line;
    } else {
      field += c;
    }
  }
  if (in_quotes) {
    result.error = std::to_string(record_line) +
                   ": a quoted field is not closed before the end";
    return result;
  }
  if (record_open) end_record();
  return result;
}

char SniffSeparator(std::string_view header, char output_separator) {
  const std::string_view first_line = header.substr(0, header.find('\n'));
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

bool IsBlank(const Record& record) {
  return record.size() == 1 && record[0].empty();
}

}  // namespace

const GroupRow* GroupTable::Find(std::string_view participant) const {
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

GroupTableRead ReadGroupTable(std::string_view text, char output_separator) {
  GroupTableRead result;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Records split = SplitRecords(text, SniffSeparator(text, output_separator));
  if (!split.error.empty()) {
    result.error = split.error;
    return result;
  }
  if (split.records.empty() || split.records[0][0] != "participant") {
    result.error = "1: the header's first column must be \"participant\"";
    return result;
  }
  GroupTable table;
  table.columns.assign(split.records[0].begin() + 1, split.records[0].end());
  for (std::size_t r = 1; r < split.records.size(); ++r) {
    Record& record = split.records[r];
    const std::size_t line = split.lines[r];
    if (IsBlank(record)) continue;
    if (record.size() > table.columns.size() + 1) {
      result.error = std::to_string(line) + ": " +
                     std::to_string(record.size()) +
                     " fields, more than the header's " +
                     std::to_string(table.columns.size() + 1);
      return result;
    }
    record.resize(table.columns.size() + 1);
    if (const GroupRow* earlier = table.Find(record[0])) {
      result.error = std::to_string(line) + ": participant \"" + record[0] +
                     "\" has a row already, on line " +
                     std::to_string(earlier->line);
      return result;
    }
    table.rows.push_back(
        {record[0], Record(record.begin() + 1, record.end()), line});
  }
  result.table = std::move(table);
  return result;
}

}  // namespace kelora::report
