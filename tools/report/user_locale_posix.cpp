// user_locale_posix.cpp - the stand-in for the user's number settings where
// there is no Windows: the tables' own defaults.
#include "user_locale.h"

namespace kelora::report {

RegionalNumbers UserRegionalNumbers() { return {",", "."}; }

}  // namespace kelora::report
