// key_file.cpp - reads, extends and writes the key of a shared dataset.
#include "key_file.h"

#include <algorithm>
#include <cstdio>
#include <utility>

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

// The role a row gives, or that its code's letter tells when it gives none;
// empty with error set when it is neither.
std::optional<NameRole> RoleOf(std::string_view role, std::string_view code,
                               std::string& error) {
  auto same = [role](std::string_view word) {
    return std::equal(role.begin(), role.end(), word.begin(), word.end(),
                      [](char a, char b) {
                        return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
                      });
  };
  if (same("participant")) return NameRole::Participant;
  if (same("experimenter")) return NameRole::Experimenter;
  if (!role.empty()) {
    error = "the role is participant or experimenter, not \"" +
            std::string(role) + "\"";
    return std::nullopt;
  }
  if (code.starts_with('K')) return NameRole::Participant;
  if (code.starts_with('E')) return NameRole::Experimenter;
  error = "the code " + std::string(code) +
          " begins with neither K nor E, so give its role, participant or "
          "experimenter, in a column role (the header name,code,role)";
  return std::nullopt;
}

// A spreadsheet saves an empty column after the last one, once a cell there
// was touched, as one more separator at the end of every line.
void DropEmptyFieldsAtTheEnd(std::vector<std::string>& row) {
  while (row.size() > 1 && row.back().empty()) row.pop_back();
}

const char* RoleName(NameRole role) {
  return role == NameRole::Participant ? "participant" : "experimenter";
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
    for (std::vector<std::string>& row : records.rows) {
      DropEmptyFieldsAtTheEnd(row);
    }
    if (!records.rows.empty()) {
      const std::vector<std::string>& header = records.rows[0];
      if ((header.size() == 2 || header.size() == 3) && header[0] == "name" &&
          header[1] == "code" && (header.size() == 2 || header[2] == "role")) {
        break;
      }
    }
    records.rows.clear();
  }
  if (!records.error.empty()) {
    error = records.error;
    return std::nullopt;
  }
  if (records.rows.empty()) {
    error = "1: the first line must be the header name,code,role";
    return std::nullopt;
  }
  const std::size_t columns = records.rows[0].size();
  for (std::size_t r = 1; r < records.rows.size(); ++r) {
    const std::vector<std::string>& row = records.rows[r];
    const std::string line = std::to_string(records.lines[r]);
    if (row.size() == 1 && row[0].empty()) continue;  // an empty line
    // A spreadsheet may leave an empty role off the row's end.
    if (row.size() < 2 || row.size() > columns || row[0].empty() ||
        row[1].empty()) {
      error = line + (columns == 2
                          ? ": a row holds one name and its code"
                          : ": a row holds one name, its code and its role");
      return std::nullopt;
    }
    std::string reason;
    const std::optional<NameRole> role =
        RoleOf(row.size() == 3 ? row[2] : std::string(), row[1], reason);
    if (!role) {
      error = line + ": " + reason;
      return std::nullopt;
    }
    const auto named = key.by_name_.find(std::pair(*role, row[0]));
    if (named != key.by_name_.end()) {
      const std::string& code = key.entries_[named->second].code;
      if (code == row[1]) continue;  // the same row again
      error = line + ": the name \"" + row[0] + "\" has two codes, " + code +
              " and " + row[1] + ", as " + RoleName(*role);
      return std::nullopt;
    }
    const auto coded = key.by_code_.find(row[1]);
    if (coded != key.by_code_.end()) {
      error = line + ": the code " + row[1] + " stands for two names, \"" +
              key.entries_[coded->second].name + "\" and \"" + row[0] + "\"";
      if (key.entries_[coded->second].name == row[0]) {
        error = line + ": the code " + row[1] + " stands for \"" + row[0] +
                "\" both as participant and as experimenter";
      }
      return std::nullopt;
    }
    key.Add({row[0], row[1], *role});
  }
  return key;
}

void NameKey::Add(Entry entry) {
  by_name_.emplace(std::pair(entry.role, entry.name), entries_.size());
  by_code_.emplace(entry.code, entries_.size());
  entries_.push_back(std::move(entry));
}

std::string NameKey::CodeFor(const std::string& name, NameRole role) {
  if (name.empty()) return {};
  if (const auto named = by_name_.find(std::pair(role, name));
      named != by_name_.end()) {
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
  Add({name, code, role});
  ++added_;
  return code;
}

std::string NameKey::Text() const {
  // The byte-order mark tells a spreadsheet, where the lab looks a code up,
  // that the names are UTF-8.
  CsvWriter csv(CsvFormat{.byte_order_mark = true});
  csv.Text("name");
  csv.Text("code");
  csv.Text("role");
  csv.EndRow();
  for (const Entry& entry : entries_) {
    csv.Text(entry.name);
    csv.Text(entry.code);
    csv.Text(RoleName(entry.role));
    csv.EndRow();
  }
  return csv.text();
}

bool CodeBefore(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace kelora::report
