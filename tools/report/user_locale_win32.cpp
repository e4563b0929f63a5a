// user_locale_win32.cpp - the user's list separator and decimal symbol from
// the locale settings of the signed-in user.
#include <windows.h>

#include <string_view>

#include "file_system.h"
#include "user_locale.h"

namespace kelora::report {
namespace {

// One setting as UTF-8; empty when Windows gives none.
std::string Setting(LCTYPE type) {
  wchar_t text[LOCALE_NAME_MAX_LENGTH] = L"";
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text,
                                     LOCALE_NAME_MAX_LENGTH);
  if (length <= 1) return {};
  return Utf8OfWide(
      std::wstring_view(text, static_cast<std::size_t>(length - 1)));
}

}  // namespace

RegionalNumbers UserRegionalNumbers() {
  return {Setting(LOCALE_SLIST), Setting(LOCALE_SDECIMAL)};
}

}  // namespace kelora::report
