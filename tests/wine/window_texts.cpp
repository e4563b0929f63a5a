// window_texts.cpp - window_texts.exe, a helper of the GUI tests: prints the
// texts of a top-level window and of its child windows, as the window system
// holds them, so that a test can read what a message box says.
//
// Usage (under the same wineserver as the program): window_texts.exe CAPTION
// Prints the caption, then one line per child window: its class, a tab and
// its text, line ends in the text written as \r and \n; UTF-8 on standard
// output. Exit status 1 when no top-level window has that caption.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                       static_cast<int>(text.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  // WM_GETTEXT, which the window's own thread answers, bounded in time.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG,
                           5000, &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, length + 1,
                      reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                      5000, &copied);
  text.resize(copied);
  return text;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

void Write(const std::string& bytes) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(),
            static_cast<DWORD>(bytes.size()), &written, nullptr);
}

BOOL CALLBACK PrintChild(HWND child, LPARAM /*unused*/) {
  wchar_t class_name[256] = {};
  GetClassNameW(child, class_name, 256);
  Write(Utf8(class_name) + "\t" + Escaped(Utf8(TextOf(child))) + "\n");
  return TRUE;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count != 2) {
    Write("usage: window_texts.exe CAPTION\n");
    return 2;
  }
  HWND window = FindWindowW(nullptr, args[1]);
  if (window == nullptr) return 1;
  Write(Escaped(Utf8(TextOf(window))) + "\n");
  EnumChildWindows(window, PrintChild, 0);
  return 0;
}
