// groups.h - the groups table a study keeps beside its result files: one
// row per participant with columns such as group, age or sex, joined into
// the tables by the participant's name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelora::report {

struct GroupRow {
  std::string participant;          // UTF-8, as in the tables
  std::vector<std::string> fields;  // one per column after participant
  std::size_t line = 0;             // from 1
};

struct GroupTable {
  std::vector<std::string> columns;  // the header after "participant"
  std::vector<GroupRow> rows;

  const GroupRow* Find(std::string_view participant) const;
  // The position of a column among columns, if it is there.
  std::optional<std::size_t> ColumnIndex(std::string_view name) const;
};

struct GroupTableRead {
  std::optional<GroupTable> table;  // set when it reads
  std::string error;                // "LINE: reason" otherwise
};

// Reads a CSV text (UTF-8, a byte-order mark allowed, CR LF or LF, quoted
// fields as RFC 4180). Its separator is the output's when the header holds
// it, else the one of , ; tab | that the header holds most. The header's
// first column must be "participant"; a row may not have more fields than
// the header (fewer are filled with empty ones), and no participant may
// have two rows.
GroupTableRead ReadGroupTable(std::string_view text, char output_separator);

}  // namespace kelora::report
