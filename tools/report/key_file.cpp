// key_file.cpp - reads, extends and writes the key of a shared dataset.
#include "key_file.h"

#include <cstdio>

#include "code_page_1250_utf8.h"
#include "csv.h"

namespace kelora::report {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct CodeKind {
  char letter;
  int digits;  // at least
};

CodeKind KindOf(NameRole role) {
  return role == NameRole::Participant ? CodeKind{'K', 3} : CodeKind{'E', 2};
}

// The number of a code of the kind (K017 gives 17), if it is one.
std::optional<unsigned long> NumberOf(std::string_view code, char letter) {
  if (code.size() < 2 || code.size() > 10 || code[0] != letter) {
    return std::nullopt;
  }
  unsigned long number = 0;
  for (const char c : code.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned long>(c - '0');
  }
  return number;
}

}  // namespace

std::optional<NameKey> NameKey::Read(std::string_view text,
                                     std::string& error) {
  NameKey key;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(3);
  if (text.empty()) return key;
  if (!IsUtf8(text)) {
    // As a spreadsheet saves it in the system's code page: its names
    // would not be found, and would get second codes.
    error = "1: the key is no UTF-8 text; save it as CSV UTF-8";
    return std::nullopt;
  }
  CsvRecords records;
  for (const char separator : {',', ';', '\t'}) {
    records = ReadCsvRecords(text, separator);
    if (!records.rows.empty() && records.rows[0].size() == 2 &&
        records.rows[0][0] == "name" && records.rows[0][1] == "code") {
      break;
    }
    records.rows.clear();
  }
  if (!records.error.empty()) {
    error = records.error;
    return std::nullopt;
  }
  if (records.rows.empty()) {
    error = "1: the first line must be the header name,code";
    return std::nullopt;
  }
  for (std::size_t r = 1; r < records.rows.size(); ++r) {
    const std::vector<std::string>& row = records.rows[r];
    const std::string line = std::to_string(records.lines[r]);
    if (row.size() == 1 && row[0].empty()) continue;  // an empty line
    if (row.size() != 2 || row[0].empty() || row[1].empty()) {
      error = line + ": a row holds one name and its code";
      return std::nullopt;
    }
    const auto named = key.by_name_.find(row[0]);
    if (named != key.by_name_.end()) {
      const std::string& code = key.entries_[named->second].code;
      if (code == row[1]) continue;  // the same row again
      error = line + ": the name \"" + row[0] + "\" has two codes, " + code +
              " and " + row[1];
      return std::nullopt;
    }
    const auto coded = key.by_code_.find(row[1]);
    if (coded != key.by_code_.end()) {
      error = line + ": the code " + row[1] + " stands for two names, \"" +
              key.entries_[coded->second].name + "\" and \"" + row[0] + "\"";
      return std::nullopt;
    }
    key.by_name_.emplace(row[0], key.entries_.size());
    key.by_code_.emplace(row[1], key.entries_.size());
    key.entries_.push_back({row[0], row[1]});
  }
  return key;
}

std::string NameKey::CodeFor(const std::string& name, NameRole role) {
  if (name.empty()) return {};
  if (const auto named = by_name_.find(name); named != by_name_.end()) {
    return entries_[named->second].code;
  }
  const CodeKind kind = KindOf(role);
  unsigned long last = 0;
  for (const Entry& entry : entries_) {
    if (const auto number = NumberOf(entry.code, kind.letter)) {
      last = std::max(last, *number);
    }
  }
  std::string code;
  // A code written by hand may stand in the way of the next number.
  for (unsigned long next = last + 1; code.empty() || by_code_.contains(code);
       ++next) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%0*lu", kind.letter, kind.digits, next);
    code = text;
  }
  by_name_.emplace(name, entries_.size());
  by_code_.emplace(code, entries_.size());
  entries_.push_back({name, code});
  added_ = true;
  return code;
}

std::string NameKey::Text() const {
  // The byte-order mark tells a spreadsheet, where the lab looks a code up,
  // that the names are UTF-8.
  CsvWriter csv(CsvFormat{.byte_order_mark = true});
  csv.Text("name");
  csv.Text("code");
  csv.EndRow();
  for (const Entry& entry : entries_) {
    csv.Text(entry.name);
    csv.Text(entry.code);
    csv.EndRow();
  }
  return csv.text();
}

bool CodeBefore(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace kelora::report
