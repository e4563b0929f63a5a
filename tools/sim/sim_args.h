// sim_args.h - the command line of kelora-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_layer.h"

namespace kelora::sim {

struct SimOptions {
  std::uint16_t seed = 0;
  std::string answers;  // 'c' correct, 'w' wrong; correct once used up
  std::optional<std::uint32_t> stop_after;
  // The examination's language code: "hu" writes a Hungarian examination.
  std::string language = "hu";
  // As the result file keeps them: code page 1250 bytes for Hungarian,
  // UTF-8 for every other language.
  std::string participant = "P001";
  std::string experimenter = "";
  std::optional<LocalTime> date;  // the local time when absent
  std::uint32_t reaction_time_ms = 500;
  std::string out;
};

struct ParseResult {
  std::optional<SimOptions> options;  // set on success
  bool help = false;                  // --help was asked for
  std::string error;                  // one line, when options is empty
};

// The arguments as UTF-8 text; the names of a Hungarian examination are
// turned into code page 1250.
ParseResult ParseSimArgs(const std::vector<std::string>& args);

extern const char* const kSimUsage;

}  // namespace kelora::sim
