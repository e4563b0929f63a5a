// simulate.h - one whole examination with the real trial engine against a
// headless host: what kelora-sim runs.
#pragma once

#include <string>

#include "file_layer.h"
#include "sim_args.h"

namespace kelora::sim {

struct SimOutcome {
  bool opened = false;  // the result file could be opened
  bool write_failed =
      false;               // the file lacks a piece that could not be written
  bool completed = false;  // the examination ran to its Farewell screen
  std::uint32_t answers = 0;  // answers given
  std::string error;          // why the file could not be opened
};

// Appends the examination to options.out through files: the examination
// header, then everything the engine writes, exactly as the program does.
SimOutcome Simulate(const SimOptions& options, FileLayer& files);

}  // namespace kelora::sim
