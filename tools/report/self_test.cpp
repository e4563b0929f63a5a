// self_test.cpp - reads kelora-check's report.txt: its version, date, PC,
// verdict and methods sentence, and gives the sentence in Hungarian.
#include "self_test.h"

#include <array>
#include <vector>

namespace kelora::report {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeadStart = "kelora-check ";
constexpr std::string_view kHeadEnd = ": timing and stimulus self-test";

// The lines of the text, without their CR LF or LF.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The version in the first line, or empty when the line is not
// kelora-check's.
std::string_view VersionOf(std::string_view first_line) {
  if (!first_line.starts_with(kHeadStart) || !first_line.ends_with(kHeadEnd)) {
    return {};
  }
  const std::string_view version = first_line.substr(
      kHeadStart.size(),
      first_line.size() - kHeadStart.size() - kHeadEnd.size());
  if (version.empty() || version.find(' ') != std::string_view::npos) {
    return {};
  }
  return version;
}

std::string_view FirstLine(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(3);
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The value of a "name:   value" line, with the lines that continue it
// (broken to fit the console, indented) joined on with a space; empty
// when there is no such line.
std::string ValueOf(const std::vector<std::string_view>& lines,
                    std::string_view name) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!lines[k].starts_with(name)) continue;
    std::string value(Trimmed(lines[k].substr(name.size())));
    while (k + 1 < lines.size() && lines[k + 1].starts_with("  ") &&
           !Trimmed(lines[k + 1]).empty()) {
      value += " ";
      value += Trimmed(lines[++k]);
    }
    return value;
  }
  return {};
}

// The rest of the last line that begins with start.
std::string LastLineAfter(const std::vector<std::string_view>& lines,
                          std::string_view start) {
  for (std::size_t k = lines.size(); k-- > 0;) {
    if (lines[k].starts_with(start)) {
      return std::string(Trimmed(lines[k].substr(start.size())));
    }
  }
  return {};
}

// A figure of the sentence: digits with one point, perhaps a minus.
bool IsFigure(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  bool digits = false, point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && digits && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits && !text.ends_with('.');
}

std::string WithComma(std::string_view figure) {
  std::string text(figure);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

// "2026. december 19-\u00e9n" for 2026-12-19, the day with the suffix its
// spoken form takes; another date as it is.
std::string HungarianDate(std::string_view date) {
  static constexpr const char* kMonths[] = {
      "janu\u00e1r", "febru\u00e1r", "m\u00e1rcius", "\u00e1prilis",
      "m\u00e1jus",  "j\u00fanius",  "j\u00falius",  "augusztus",
      "szeptember",  "okt\u00f3ber", "november",     "december"};
  // The suffix by the day's spoken ordinal: elsej\u00e9n, m\u00e1sodik\u00e1n,
  // harmadik\u00e1n, negyedik\u00e9n ... tizenkettedik\u00e9n ...
  // harmincadik\u00e1n: 'j' for -j\u00e9n, 'a' for -\u00e1n, 'e' for -\u00e9n.
  static constexpr char kSuffixes[] = "jaaeeaeaeeeeaeeaeaeaeeaeeaeaeae";
  auto digit = [&](std::size_t k) { return date[k] >= '0' && date[k] <= '9'; };
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') {
    return std::string(date);
  }
  for (std::size_t k : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!digit(k)) return std::string(date);
  }
  const int month = (date[5] - '0') * 10 + (date[6] - '0');
  const int day = (date[8] - '0') * 10 + (date[9] - '0');
  if (month < 1 || month > 12 || day < 1 || day > 31) {
    return std::string(date);
  }
  const char kind = kSuffixes[day - 1];
  const char* suffix = kind == 'j'   ? "-j\u00e9n"
                       : kind == 'a' ? "-\u00e1n"
                                     : "-\u00e9n";
  return std::string(date.substr(0, 4)) + ". " + kMonths[month - 1] + " " +
         std::to_string(day) + suffix;
}

}  // namespace

bool IsSelfTestReport(std::string_view bytes) {
  return !VersionOf(FirstLine(bytes)).empty();
}

std::optional<SelfTest> ReadSelfTest(std::string_view bytes) {
  const std::string_view version = VersionOf(FirstLine(bytes));
  if (version.empty()) return std::nullopt;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(3);
  const std::vector<std::string_view> lines = LinesOf(bytes);
  SelfTest test;
  test.version = version;
  test.date = ValueOf(lines, "date:");
  test.pc = ValueOf(lines, "PC:");
  test.verdict = LastLineAfter(lines, "Verdict: ");
  test.methods = LastLineAfter(lines, "Methods: ");
  return test;
}

std::optional<std::string> HungarianMethodsSentence(std::string_view english) {
  // The words kelora-check writes, and the figures between them: mean, SD,
  // 5th and 95th percentile, plays, version and date.
  static constexpr std::array<std::string_view, 8> kWords = {
      "The sound onset lag of the test PC was ",
      " ms (SD ",
      " ms, 5th\u201395th percentile ",
      "\u2013",
      " ms, ",
      " plays), measured by loopback with kelora-check ",
      " on ",
      "."};
  std::array<std::string_view, 7> figures;
  std::string_view rest = english;
  if (!rest.starts_with(kWords[0])) return std::nullopt;
  rest.remove_prefix(kWords[0].size());
  for (std::size_t k = 0; k < figures.size(); ++k) {
    const std::string_view next = kWords[k + 1];
    const std::size_t at =
        k + 1 == figures.size() ? rest.rfind(next) : rest.find(next);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    figures[k] = rest.substr(0, at);
    rest.remove_prefix(at + next.size());
  }
  if (!rest.empty()) return std::nullopt;
  for (std::size_t k = 0; k < 5; ++k) {
    if (!IsFigure(figures[k])) return std::nullopt;
  }
  const auto [mean, sd, p5, p95, plays, version, date] = figures;
  if (plays.find('.') != std::string_view::npos) return std::nullopt;
  return "A vizsg\u00e1lati sz\u00e1m\u00edt\u00f3g\u00e9p hangindul\u00e1si "
         "k\u00e9s\u00e9se " +
         WithComma(mean) + " ms (SD " + WithComma(sd) +
         " ms, 5\u201395. percentilis " + WithComma(p5) + "\u2013" +
         WithComma(p95) + " ms, " + std::string(plays) +
         " lej\u00e1tsz\u00e1s) volt, a kelora-check " + std::string(version) +
         " programmal, visszacsatol\u00e1ssal (loopback) m\u00e9rve, " +
         HungarianDate(date) + ".";
}

std::string SelfTestNote(const SelfTest& test, std::string_view quoted_in) {
  std::string note = test.path + ": note: kelora-check's self-test";
  if (!test.date.empty()) note += " of " + test.date;
  if (!test.pc.empty()) note += " (" + test.pc + ")";
  if (test.methods.empty()) {
    note += ", which gives no methods sentence";
    if (!test.verdict.empty()) note += ": \"" + test.verdict + "\"";
    return note;
  }
  if (quoted_in.empty()) {
    note += "; no result file: --results quotes its methods sentence";
  } else {
    note += "; its methods sentence joins ";
    note += quoted_in;
  }
  return note;
}

}  // namespace kelora::report
