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

std::vector<std::vector<std::string>> ReadCsvRows(std::string_view text,
                                                  char separator) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (k + 1 < text.size() && text[k + 1] == '"') {
        field += '"';
        ++k;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !row.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kelora::report
