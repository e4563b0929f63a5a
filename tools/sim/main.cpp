// main.cpp - kelora-sim: writes the result file that a seed and a pattern of
// right and wrong answers produce, for analysis scripts and for checking the
// engine from outside.
#include <cstdio>
#include <string>
#include <vector>

#include "file_layer.h"
#include "file_system.h"
#include "sim_args.h"
#include "simulate.h"

int main(int argc, char** argv) {
  const kelora::sim::ParseResult parsed =
      kelora::sim::ParseSimArgs(kelora::ProgramArguments(argc, argv));
  if (parsed.help) {
    std::fputs(kelora::sim::kSimUsage, stdout);
    return 0;
  }
  if (!parsed.options) {
    std::fprintf(stderr, "kelora-sim: %s (see --help)\n", parsed.error.c_str());
    return 2;
  }
  const kelora::sim::SimOptions& options = *parsed.options;
  const kelora::sim::SimOutcome outcome =
      kelora::sim::Simulate(options, kelora::SystemFileLayer());
  if (!outcome.opened) {
    std::fprintf(stderr, "kelora-sim: cannot open %s: %s\n",
                 parsed.options->out.c_str(), outcome.error.c_str());
    return 1;
  }
  if (outcome.write_failed) {
    std::fprintf(stderr, "kelora-sim: %s is incomplete: a write failed\n",
                 parsed.options->out.c_str());
    return 1;
  }
  return 0;
}
