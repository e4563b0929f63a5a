// stimulus_files.cpp - the check of the eight sound files.
#include "stimulus_files.h"

#include "protocol.h"

namespace kelora {

std::vector<std::string> MissingStimulusFiles(FileLayer& files) {
  std::vector<std::string> missing;
  for (unsigned sound = 1; sound <= 8; ++sound) {
    const char* name = SoundFileName(sound);
    if (files.ReadPrefix(name, 1).empty()) missing.emplace_back(name);
  }
  return missing;
}

}  // namespace kelora
