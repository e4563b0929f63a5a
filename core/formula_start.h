// formula_start.h - names that a spreadsheet would take for a formula.
// The tools' CSV tables carry the names as they are, and a cell that
// begins with = + - or @ is read as a formula by Excel and LibreOffice
// ("=1+1" shows as 2), so such a name is refused where it is typed.
#pragma once

#include <string_view>

namespace kelora {

// The first character of the name when it is one of = + - @, else 0.
char FormulaStart(std::string_view name);

}  // namespace kelora
