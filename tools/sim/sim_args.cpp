// sim_args.cpp - parses and checks the command line of kelora-sim.
#include "sim_args.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "subject_file.h"

namespace kelora::sim {

const char* const kSimUsage =
    "usage: kelora-sim --seed N --answers PATTERN [--stop-after K]\n"
    "                  [--participant NAME] [--experimenter NAME]\n"
    "                  [--date YYYY-MM-DDTHH:MM:SS] [--rt MS] --out FILE\n"
    "Runs one examination with the real trial engine and appends its result\n"
    "file to FILE. N is 0 to 65535 (decimal or 0x hex); PATTERN is one 'c'\n"
    "(correct) or 'w' (wrong) per answer, every later answer is correct;\n"
    "--stop-after K ends early after K answers, as Esc would; --rt is the\n"
    "reaction time written for every answer (default 500). A NAME has at\n"
    "most 49 characters and no control characters.\n";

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

// Why a name cannot go into the header line as it stands, or nothing. The
// program's sign-in fields hold at most 49 characters and no control
// characters; a longer name would be cut short and a line break would
// break the result file's layout.
std::optional<std::string> NameProblem(const std::string& flag,
                                       const std::string& name) {
  if (name.size() > kHeaderNameLimit) {
    return flag + " takes at most " + std::to_string(kHeaderNameLimit) +
           " characters, this one has " + std::to_string(name.size());
  }
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (control) {
    return flag + " must not hold control characters such as a line break";
  }
  return std::nullopt;
}

}  // namespace

ParseResult ParseSimArgs(const std::vector<std::string>& args) {
  ParseResult result;
  SimOptions options;
  bool have_seed = false, have_answers = false, have_out = false;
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
                       flag == "--rt" || flag == "--out";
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
    } else if (flag == "--participant" || flag == "--experimenter") {
      if (std::optional<std::string> problem = NameProblem(flag, value)) {
        return fail(std::move(*problem));
      }
      (flag == "--participant" ? options.participant : options.experimenter) =
          value;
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
  result.options = std::move(options);
  return result;
}

}  // namespace kelora::sim
