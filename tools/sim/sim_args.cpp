// sim_args.cpp - parses and checks the command line of kelora-sim.
#include "sim_args.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <tuple>

#include "code_page_1250_utf8.h"
#include "experimenter_name.h"
#include "formula_start.h"
#include "participant_name.h"
#include "result_format.h"
#include "subject_file.h"

namespace kelora::sim {

const char* const kSimUsage =
    "usage: kelora-sim --seed N --answers PATTERN [--stop-after K]\n"
    "                  [--participant NAME] [--experimenter NAME]\n"
    "                  [--date YYYY-MM-DDTHH:MM:SS] [--rt MS]\n"
    "                  [--language CODE] --out FILE\n"
    "Runs one examination with the real trial engine and appends its result\n"
    "file to FILE. N is 0 to 65535 (decimal or 0x hex); PATTERN is one 'c'\n"
    "(correct) or 'w' (wrong) per answer, every later answer is correct;\n"
    "--stop-after K ends early after K answers, as Esc would; --rt is the\n"
    "reaction time written for every answer (default 500). --language CODE\n"
    "writes the examination as kelora.exe does in that language (a code\n"
    "such as en, de, ru or ar; default hu, Hungarian): its title line names\n"
    "the language and \"UTF-8\", and the names are written in UTF-8, in any\n"
    "script. A NAME is taken as typed (UTF-8, on Windows the command line's\n"
    "own characters) and written in code page 1250 for Hungarian, in UTF-8\n"
    "otherwise; it has at most 49 characters, in Hungarian all in code\n"
    "page 1250, no control characters, and begins with none of = + - @\n"
    "(a spreadsheet takes those for a formula). The participant's name goes\n"
    "into the file name, so it holds none of \\ / : * ? \" < > | and its\n"
    "first 39 characters end in no dot or blank.\n";

namespace {

std::optional<std::uint64_t> ParseUnsigned(const std::string& text,
                                           bool allow_hex) {
  int base = 10;
  std::string_view digits(text);
  if (allow_hex && digits.size() > 2 && digits[0] == '0' &&
      (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(
      digits.data(), digits.data() + digits.size(), value, base);
  if (ec != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

std::optional<LocalTime> ParseDate(const std::string& text) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
      text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  auto field = [&text](std::size_t at, std::size_t width) -> int {
    int value = 0;
    for (std::size_t k = at; k < at + width; ++k) {
      if (text[k] < '0' || text[k] > '9') return -1;
      value = value * 10 + (text[k] - '0');
    }
    return value;
  };
  const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  if (!InRange(year, 1601, 9999) || !InRange(month, 1, 12) ||
      !InRange(day, 1, 31) || !InRange(hour, 0, 23) ||
      !InRange(minute, 0, 59) || !InRange(second, 0, 59)) {
    return std::nullopt;
  }
  LocalTime t;
  t.year = static_cast<std::uint16_t>(year);
  t.month = static_cast<std::uint16_t>(month);
  t.day = static_cast<std::uint16_t>(day);
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = static_cast<std::uint16_t>(minute);
  t.second = static_cast<std::uint16_t>(second);
  return t;
}

// The name as the result file keeps it, or why it cannot go into the header
// line as it stands: in code page 1250 for a Hungarian examination, in
// UTF-8 (any script) for one in another language. The program's sign-in
// fields hold at most 49 characters and no control characters; a longer
// name would be cut short and a line break would break the result file's
// layout. A participant name also names the result file, so it is refused
// for what the program refuses it.
std::optional<std::string> NameFor(const std::string& flag,
                                   const std::string& typed,
                                   const std::string& language,
                                   std::string& problem) {
  const NameEncoding encoding = NameEncodingOf(language);
  std::string unmappable;
  std::optional<std::string> name;
  if (encoding == NameEncoding::Utf8) {
    if (IsUtf8(typed)) {
      name = typed;
    } else {
      Utf8ToCp1250(typed, unmappable);  // names the first byte that is no UTF-8
    }
  } else {
    name = Utf8ToCp1250(typed, unmappable);
  }
  if (!name) {
    problem = IsUtf8(typed)
                  ? flag + " holds " + unmappable +
                        ", which code page 1250, the result file's, cannot "
                        "write"
                  : flag + " is no UTF-8 text: " + unmappable;
    return std::nullopt;
  }
  const std::size_t length =
      encoding == NameEncoding::Utf8 ? Utf8CharacterCount(*name) : name->size();
  if (length > kHeaderNameLimit) {
    problem = flag + " takes at most " + std::to_string(kHeaderNameLimit) +
              " characters, this one has " + std::to_string(length);
    return std::nullopt;
  }
  if (HasControlCharacter(*name)) {
    problem = flag + " must not hold control characters such as a line break";
    return std::nullopt;
  }
  if (const char start = FormulaStart(*name)) {
    problem = flag + " must not begin with " + start +
              ": a spreadsheet takes a name that begins with = + - or @ for "
              "a formula";
    return std::nullopt;
  }
  if (flag != "--participant") return name;
  switch (CheckParticipantName(*name, encoding)) {
    case NameProblem::PathSeparator:
      problem = flag +
                " must not hold \\, / or :, as the name goes into the result "
                "file's name";
      return std::nullopt;
    case NameProblem::ReservedCharacter:
      problem = flag +
                " must not hold any of * ? \" < > |, as the name goes into "
                "the result file's name";
      return std::nullopt;
    case NameProblem::TrailingDotOrBlank:
      problem = flag + " must not end in a dot or a blank within its first " +
                std::to_string(kFileNameNameLimit) +
                " characters, which go into the result file's name";
      return std::nullopt;
    case NameProblem::ControlCharacter:  // refused above
    case NameProblem::FormulaStart:
    case NameProblem::NotInCodePage1250:
    case NameProblem::NotUtf8:
    case NameProblem::None:
      break;
  }
  return name;
}

}  // namespace

ParseResult ParseSimArgs(const std::vector<std::string>& args) {
  ParseResult result;
  SimOptions options;
  bool have_seed = false, have_answers = false, have_out = false;
  // The names are checked once the language is known.
  std::optional<std::string> typed_participant, typed_experimenter;
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };

  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& flag = args[k];
    if (flag == "--help" || flag == "-h") {
      result.help = true;
      return result;
    }
    const bool known = flag == "--seed" || flag == "--answers" ||
                       flag == "--stop-after" || flag == "--participant" ||
                       flag == "--experimenter" || flag == "--date" ||
                       flag == "--rt" || flag == "--out" ||
                       flag == "--language";
    if (!known) return fail("unknown argument '" + flag + "'");
    if (k + 1 >= args.size()) return fail(flag + " needs a value");
    const std::string& value = args[++k];

    if (flag == "--seed") {
      const auto seed = ParseUnsigned(value, true);
      if (!seed || *seed > 0xFFFF) {
        return fail("--seed must be 0 to 65535 (decimal or 0x hex): '" + value +
                    "'");
      }
      options.seed = static_cast<std::uint16_t>(*seed);
      have_seed = true;
    } else if (flag == "--answers") {
      if (value.find_first_not_of("cw") != std::string::npos) {
        return fail("--answers takes only 'c' and 'w': '" + value + "'");
      }
      options.answers = value;
      have_answers = true;
    } else if (flag == "--stop-after") {
      const auto k_answers = ParseUnsigned(value, false);
      if (!k_answers || *k_answers > 0xFFFFFFFFu) {
        return fail("--stop-after must be a number of answers: '" + value +
                    "'");
      }
      options.stop_after = static_cast<std::uint32_t>(*k_answers);
    } else if (flag == "--participant") {
      typed_participant = value;
    } else if (flag == "--experimenter") {
      typed_experimenter = value;
    } else if (flag == "--language") {
      if (!result_format::IsLanguageCode(value)) {
        return fail(
            "--language must be a language code such as en, de or "
            "sr-Latn: '" +
            value + "'");
      }
      options.language = value;
    } else if (flag == "--date") {
      const auto date = ParseDate(value);
      if (!date) {
        return fail("--date must be YYYY-MM-DDTHH:MM:SS: '" + value + "'");
      }
      options.date = date;
    } else if (flag == "--rt") {
      const auto rt = ParseUnsigned(value, false);
      if (!rt || *rt > 0xFFFFFFFFu) {
        return fail("--rt must be milliseconds, 0 to 4294967295: '" + value +
                    "'");
      }
      options.reaction_time_ms = static_cast<std::uint32_t>(*rt);
    } else if (flag == "--out") {
      if (value.empty()) return fail("--out needs a file name");
      options.out = value;
      have_out = true;
    }
  }
  if (!have_seed) return fail("--seed is required");
  if (!have_answers) return fail("--answers is required");
  if (!have_out) return fail("--out is required");
  for (const auto& [flag, typed, name] :
       {std::tuple("--participant", &typed_participant, &options.participant),
        std::tuple("--experimenter", &typed_experimenter,
                   &options.experimenter)}) {
    if (!*typed) continue;
    std::string problem;
    std::optional<std::string> checked =
        NameFor(flag, **typed, options.language, problem);
    if (!checked) return fail(std::move(problem));
    *name = std::move(*checked);
  }
  result.options = std::move(options);
  return result;
}

}  // namespace kelora::sim
