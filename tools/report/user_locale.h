// user_locale.h - the number settings of the user's own Windows (Control
// Panel, Region): the list separator and the decimal symbol, by which Excel
// reads a CSV file opened with a double-click.
#pragma once

#include <string>

namespace kelora::report {

struct RegionalNumbers {
  std::string list_separator;  // UTF-8, e.g. ";" on a Hungarian PC
  std::string decimal_symbol;  // UTF-8, e.g. ","
};

// Windows: the user's settings (GetLocaleInfoEx). Elsewhere, where no
// spreadsheet takes its separator from the system: "," and ".".
RegionalNumbers UserRegionalNumbers();

}  // namespace kelora::report
