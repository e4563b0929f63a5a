// formula_start.cpp - the characters a spreadsheet formula begins with.
#include "formula_start.h"

namespace kelora {

char FormulaStart(std::string_view name) {
  if (name.empty() ||
      std::string_view("=+-@").find(name.front()) == std::string_view::npos) {
    return 0;
  }
  return name.front();
}

}  // namespace kelora
