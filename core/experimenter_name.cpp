// experimenter_name.cpp - trimming and checking the experimenter's name.
#include "experimenter_name.h"

namespace kelora {
namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool IsBlankOrControl(char c) { return c == ' ' || IsControl(c); }

}  // namespace

std::string_view TrimExperimenterName(std::string_view name) {
  while (!name.empty() && IsBlankOrControl(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlankOrControl(name.back())) name.remove_suffix(1);
  return name;
}

bool HasControlCharacter(std::string_view name) {
  for (const char c : name) {
    if (IsControl(c)) return true;
  }
  return false;
}

}  // namespace kelora
