// console_output.cpp - UTF-8 text given to a Windows console as UTF-16.
#include "console_output.h"

#ifdef _WIN32
#include <algorithm>
#include <cstddef>
#include <string>

#include "file_system.h"

namespace kelora {

bool WriteUtf8ToConsole(HANDLE console, std::string_view utf8) {
  const std::wstring wide = WideOfUtf8(utf8);
  // Old consoles refuse a single write of more than about 64 KB.
  constexpr std::size_t kPiece = 8192;
  for (std::size_t done = 0; done < wide.size();) {
    DWORD count = 0;
    const DWORD piece =
        static_cast<DWORD>(std::min(wide.size() - done, kPiece));
    if (!WriteConsoleW(console, wide.data() + done, piece, &count, nullptr) ||
        count == 0) {
      return false;
    }
    done += count;
  }
  return true;
}

}  // namespace kelora
#endif
