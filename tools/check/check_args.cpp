// check_args.cpp - parses kelora-check's options.
#include "check_args.h"

#include <charconv>

namespace kelora::check {

const char kCheckUsage[] =
    "usage: kelora-check [--sound] [--clock] [--timer] [--stimuli]\n"
    "                    [--repeats N] [--out DIR] [--help]\n"
    "  --sound     sound onset lag by loopback (output cabled to the input)\n"
    "  --clock     the step sizes of the program's tick and of GetTickCount\n"
    "  --timer     the real interval of the 1000 ms feedback timer\n"
    "  --stimuli   the formats and levels of 1.wav to 8.wav (no sound card)\n"
    "  --repeats N plays of each stimulus for --sound (default 20)\n"
    "  --out DIR   the folder for report.txt, onsets.csv and onsets.svg\n"
    "              (default: a new kelora-check-YYYYMMDD-HHMMSS folder)\n"
    "  --help      this text\n"
    "With none of --sound, --clock, --timer, --stimuli, all four run.\n";

ParsedArgs ParseCheckArgs(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  CheckOptions options;
  auto fail = [&parsed](std::string why) {
    parsed.error = std::move(why);
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--sound") {
      options.sound = true;
    } else if (arg == "--clock") {
      options.clock = true;
    } else if (arg == "--timer") {
      options.timer = true;
    } else if (arg == "--stimuli") {
      options.stimuli = true;
    } else if (arg == "--repeats" || arg == "--out") {
      if (i + 1 >= args.size()) return fail(arg + " needs a value");
      const std::string& value = args[++i];
      if (arg == "--out") {
        if (value.empty()) return fail("--out needs a folder name");
        options.out = value;
        continue;
      }
      int n = 0;
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), n);
      if (error != std::errc{} || end != value.data() + value.size() || n < 1 ||
          n > kMaxRepeats) {
        return fail("--repeats takes a whole number from 1 to " +
                    std::to_string(kMaxRepeats) + ", not \"" + value + "\"");
      }
      options.repeats = n;
    } else {
      return fail("unknown argument \"" + arg + "\"");
    }
  }
  if (!options.sound && !options.clock && !options.timer && !options.stimuli) {
    options.sound = options.clock = options.timer = options.stimuli = true;
  }
  parsed.options = options;
  return parsed;
}

}  // namespace kelora::check
