// csv.cpp - field quoting, separators and number fields of the CSV writer.
#include "csv.h"

namespace kelora::report {

CsvWriter::CsvWriter(CsvFormat format) : format_(format) {
  if (format_.byte_order_mark) text_ = "\xEF\xBB\xBF";
}

void CsvWriter::Separate() {
  if (row_started_) text_ += format_.separator;
  row_started_ = true;
}

void CsvWriter::Text(std::string_view utf8) {
  Separate();
  const bool quote = utf8.find_first_of(std::string{format_.separator} +
                                        "\"\r\n") != std::string_view::npos;
  if (!quote) {
    text_.append(utf8);
    return;
  }
  text_ += '"';
  for (char c : utf8) {
    if (c == '"') text_ += '"';
    text_ += c;
  }
  text_ += '"';
}

void CsvWriter::Integer(std::uint64_t value) {
  Separate();
  text_ += std::to_string(value);
}

void CsvWriter::Fixed(const std::optional<Fraction>& value, int decimals) {
  Separate();
  if (value) text_ += FormatFixed(*value, decimals, format_.decimal_mark);
}

void CsvWriter::Empty() { Separate(); }

void CsvWriter::EndRow() {
  text_ += "\r\n";
  row_started_ = false;
}

}  // namespace kelora::report
