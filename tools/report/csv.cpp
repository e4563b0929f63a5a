// csv.cpp - field quoting, separators and number fields of the CSV writer,
// and the reader that splits a CSV text back into its rows.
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

void CsvWriter::Cells(std::string_view written) {
  Separate();
  text_.append(written);
}

void CsvWriter::EndRow() {
  text_ += "\r\n";
  row_started_ = false;
}

CsvRecords ReadCsvRecords(std::string_view text, char separator) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CsvRecords result;
  std::vector<std::string> record;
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
    result.rows.push_back(std::move(record));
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
        if (c == '\n' ||
            (c == '\r' && (k + 1 == text.size() || text[k + 1] != '\n'))) {
          ++line;
        }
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
      continue;                           // the LF ends the record
    } else if (c == '\n' || c == '\r') {  // a lone CR too, as old Macs wrote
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

std::vector<std::vector<std::string>> ReadCsvRows(std::string_view text,
                                                  char separator) {
  return ReadCsvRecords(text, separator).rows;
}

}  // namespace kelora::report
