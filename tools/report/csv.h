// csv.h - CSV text as R, pandas and spreadsheets read it: RFC 4180 quoting,
// CR LF line ends, a chosen separator and decimal mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measures.h"

namespace kelora::report {

struct CsvFormat {
  char separator = ',';
  char decimal_mark = '.';
  bool byte_order_mark = false;  // a UTF-8 BOM first, for Excel
};

// Builds one CSV text row by row. Fields are UTF-8; a field is quoted when
// it holds the separator, a double quote, CR or LF, and its quotes are
// doubled.
class CsvWriter {
 public:
  explicit CsvWriter(CsvFormat format);

  void Text(std::string_view utf8);
  void Integer(std::uint64_t value);
  // Rounded to the decimals; an empty field when there is no value.
  void Fixed(const std::optional<Fraction>& value, int decimals);
  void Empty();
  // Cells written by a writer of the same format (separated, quoted), as
  // the next cells of the row.
  void Cells(std::string_view written);
  void EndRow();

  const std::string& text() const { return text_; }

 private:
  void Separate();

  CsvFormat format_;
  std::string text_;
  bool row_started_ = false;
};

struct CsvRecords {
  std::vector<std::vector<std::string>> rows;  // each its fields unquoted
  std::vector<std::size_t> lines;  // the line each row starts on, from 1
  std::string error;               // "LINE: reason" when it does not read
};

// Splits a CSV text into its rows. A byte-order mark first is passed over;
// a line end is CR LF, LF or a lone CR. A field that begins with a quote may
// hold separators, line ends and doubled quotes; a quote inside an unquoted
// field is taken as it is. A quoted field left open at the end is an error.
CsvRecords ReadCsvRecords(std::string_view text, char separator);

// The rows of a CSV text as the writer writes it.
std::vector<std::vector<std::string>> ReadCsvRows(std::string_view text,
                                                  char separator);

}  // namespace kelora::report
