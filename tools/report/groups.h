// groups.h - the groups table a study keeps beside its result files: one
// row per participant with columns such as group, age or sex, joined into
// the tables by the participant's name.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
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
  std::vector<GroupRow> rows;        // appended by Add
  // The decimal mark of the numbers in its fields.
  char decimal_mark = '.';
  // Each row's place in rows by its participant, kept by Add.
  std::map<std::string, std::size_t, std::less<>> row_of;

  // Appends a row, its participant's name one that no row has yet.
  void Add(GroupRow row);
  // The participant's row: found through row_of, in a time that grows with
  // the logarithm of the rows, not with the rows, when every row came in
  // by Add; else looked for row by row.
  const GroupRow* Find(std::string_view participant) const;
  // The position of a column among columns, if it is there.
  std::optional<std::size_t> ColumnIndex(std::string_view name) const;
  // The table with every field that is a plain decimal number in
  // decimal_mark (-24,5) written with mark instead (-24.5); other fields
  // (007, 1.234,5, 24,5 kg) and the participants' names stay as they are.
  GroupTable InDecimalMark(char mark) const;
};

struct GroupTableRead {
  std::optional<GroupTable> table;  // set when it reads
  std::string error;                // "LINE: reason" otherwise
  bool code_page_1250 = false;      // it was no UTF-8, so read as that
};

// Reads a CSV text (UTF-8, a byte-order mark allowed; a text that is no
// UTF-8 is read as Windows code page 1250, as Excel saves plain CSV in
// Hungary; CR LF, LF or a lone CR ends a line; quoted fields as RFC 4180).
// Its separator is the output's when the header holds it, else the one of
// , ; tab | that the header holds most. A row whose fields are all empty is
// passed over, wherever it is, and so is a column with no name and no value
// (spreadsheets end the lines with a separator when a cell beyond the last
// column was once touched). The header's first column must be
// "participant"; every column with a value has a name, a row may not have
// more fields with a value than the header (fewer are filled with empty
// ones), and no participant may have two rows.
//
// Its decimal mark is . when it is split at ,; , when it is split at ; or
// read as code page 1250, as Excel saves it where , is the decimal mark;
// otherwise the output's.
GroupTableRead ReadGroupTable(std::string_view bytes, char output_separator,
                              char output_decimal_mark = '.');

}  // namespace kelora::report
