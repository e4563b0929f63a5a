// wine_probe.cpp - a helper of the GUI tests, run on the same Wine desktop
// as kelora.exe: it reads what the program's windows say, gets in the way of
// its result file as another program would, and names system errors.
//
// Usage:
//   wine_probe windows      prints one JSON array, UTF-8: for each visible
//                           top-level window its handle, class, caption,
//                           owner's handle (0 for none), whether it is
//                           enabled, its client area on the screen, and its
//                           child windows with control id, class, text and
//                           rectangle on the screen. A rectangle is
//                           [x, y, width, height] in pixels. The texts are
//                           asked of the windows themselves (WM_GETTEXT), so
//                           an edit field gives what it holds now.
//   wine_probe lock FILE    opens FILE (which must exist) for reading, shared
//                           for reading and writing, so that it can be opened
//                           while the program writes it, and takes an
//                           exclusive byte-range lock on all of it
//                           (LockFileEx); prints "locked" and holds it until
//                           the process is ended.
//   wine_probe hold FILE    opens FILE without sharing, as an editor that
//                           keeps the file to itself; prints "held" and keeps
//                           it open until the process is ended.
//   wine_probe message CODE prints the system's text for an error code, as
//                           FormatMessage gives it, in UTF-8.
//   wine_probe activate HWND
//                           brings the top-level window (its handle as the
//                           windows listing gives it) to the foreground, as
//                           Alt+Tab or its taskbar button would; prints
//                           "active" or "refused" and the foreground window.
//   wine_probe sysclose HWND
//                           asks the window to close as the taskbar's "Close
//                           window" and Alt+F4 do (WM_SYSCOMMAND with
//                           SC_CLOSE, posted), which a disabled window ignores.
//   wine_probe close HWND   posts WM_CLOSE to the window, as Task Manager's
//                           "End task" and a shutdown do, disabled or not.
//   wine_probe status HWND  prints one JSON array, UTF-8: the text of each
//                           part of the status bar of the top-level window
//                           (SB_GETTEXTW into a buffer inside the window's
//                           own process, since the system does not carry a
//                           common control's text across processes), and
//                           whether the part reads right to left.
//   wine_probe codepages    prints the ANSI and the OEM code page of the
//                           process ("1252 437"): what the system locale,
//                           the "language for non-Unicode programs", gives.
//   wine_probe console NAME prints, in UTF-8, what the console window of the
//                           running program NAME (its executable's file name,
//                           "kelora-check.exe") shows: each row of the
//                           screen buffer up to the cursor's, its trailing
//                           blanks cut, read as the window's characters
//                           (ReadConsoleOutputCharacterW).
// Exit status 1, with a line on standard error, when a file cannot be
// opened or locked; 2 for bad arguments.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// after windows.h, whose types they use
#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0,
                                        nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr,
                      nullptr);
  return out;
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ClassOf(HWND window) {
  wchar_t name[256];
  return Utf8(name, GetClassNameW(window, name, 256));
}

// The window's text as its window procedure gives it; a window that does not
// answer within two seconds counts as empty.
std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG,
                           2000, &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(),
                           reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    return {};
  }
  return Utf8(text.data(), static_cast<int>(copied));
}

void Print(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

std::string Handle(HWND window) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

std::string Json(const RECT& rect) {
  char text[64];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top);
  return text;
}

// The window's client area in screen coordinates.
RECT ClientOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The window's outer rectangle in screen coordinates.
RECT WindowOnScreen(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

BOOL CALLBACK AddChild(HWND child, LPARAM out) {
  std::string& json = *reinterpret_cast<std::string*>(out);
  if (json.back() != '[') json += ", ";
  json += "{\"id\": " + std::to_string(GetDlgCtrlID(child)) +
          ", \"class\": " + Json(ClassOf(child)) +
          ", \"text\": " + Json(TextOf(child)) +
          ", \"rect\": " + Json(WindowOnScreen(child)) + "}";
  return TRUE;
}

BOOL CALLBACK AddTopLevel(HWND window, LPARAM out) {
  if (!IsWindowVisible(window)) return TRUE;
  std::string& json = *reinterpret_cast<std::string*>(out);
  if (json.back() != '[') json += ",\n ";
  json += "{\"hwnd\": " + Handle(window) +
          ", \"class\": " + Json(ClassOf(window)) +
          ", \"caption\": " + Json(TextOf(window)) +
          ", \"owner\": " + Handle(GetWindow(window, GW_OWNER)) +
          ", \"enabled\": " + (IsWindowEnabled(window) ? "true" : "false") +
          ", \"client\": " + Json(ClientOnScreen(window)) + ", \"children\": [";
  EnumChildWindows(window, AddChild, out);
  json += "]}";
  return TRUE;
}

int ListWindows() {
  std::string json = "[";
  EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&json));
  json += "]\n";
  Print(json);
  return 0;
}

// Opens the file and keeps it, locked or not shared, until the end.
int Obstruct(const char* name, bool lock) {
  const DWORD access = lock ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const DWORD sharing = lock ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
  const HANDLE file = CreateFileA(name, access, sharing, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "wine_probe: cannot open %s (error %lu)\n", name,
                 GetLastError());
    return 1;
  }
  if (lock) {
    OVERLAPPED from_start{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                    0, MAXDWORD, MAXDWORD, &from_start)) {
      std::fprintf(stderr, "wine_probe: cannot lock %s (error %lu)\n", name,
                   GetLastError());
      return 1;
    }
  }
  Print(lock ? "locked\n" : "held\n");
  for (;;) Sleep(INFINITE);
}

HWND WindowFrom(const char* handle) {
  return reinterpret_cast<HWND>(
      static_cast<std::uintptr_t>(std::strtoull(handle, nullptr, 10)));
}

int Activate(HWND window) {
  if (!IsWindow(window)) return 1;
  const bool done = SetForegroundWindow(window) != 0;
  Print(std::string(done ? "active " : "refused ") +
        Handle(GetForegroundWindow()) + "\n");
  return 0;
}

int Post(HWND window, UINT message, WPARAM wparam) {
  if (!IsWindow(window)) return 1;
  return PostMessageW(window, message, wparam, 0) ? 0 : 1;
}

int PrintMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return 1;
  Print(Utf8(buffer, static_cast<int>(length)));
  LocalFree(buffer);
  return 0;
}

int PrintCodePages() {
  Print(std::to_string(GetACP()) + " " + std::to_string(GetOEMCP()) + "\n");
  return 0;
}

// The process of the running program whose executable is named `name`.
DWORD ProcessNamed(const char* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  wchar_t wide[MAX_PATH] = L"";
  MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH);
  DWORD found = 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szExeFile, wide) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

int PrintConsole(const char* name) {
  const DWORD process = ProcessNamed(name);
  if (process == 0) {
    std::fprintf(stderr, "wine_probe: no program %s is running\n", name);
    return 1;
  }
  // What goes to standard output stays the pipe it was; only the screen
  // read is the other program's console.
  FreeConsole();
  if (!AttachConsole(process)) {
    std::fprintf(stderr, "wine_probe: cannot attach to the console of %s\n",
                 name);
    return 1;
  }
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen == INVALID_HANDLE_VALUE ||
      !GetConsoleScreenBufferInfo(screen, &info)) {
    std::fprintf(stderr, "wine_probe: cannot read the console of %s\n", name);
    FreeConsole();
    return 1;
  }
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  std::string text;
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD got = 0;
    ReadConsoleOutputCharacterW(screen, row.data(), info.dwSize.X, {0, y},
                                &got);
    while (got > 0 && row[got - 1] == L' ') --got;
    text += Utf8(row.data(), static_cast<int>(got)) + "\n";
  }
  CloseHandle(screen);
  FreeConsole();
  Print(text);
  return 0;
}

// The status bar among the window's children, or null.
HWND StatusBarOf(HWND window) {
  HWND found = nullptr;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM out) -> BOOL {
        if (lstrcmpiA(ClassOf(child).c_str(), "msctls_statusbar32") != 0) {
          return TRUE;
        }
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

int PrintStatusBar(HWND window) {
  HWND bar = IsWindow(window) ? StatusBarOf(window) : nullptr;
  if (bar == nullptr) {
    std::fprintf(stderr, "wine_probe: no status bar in that window\n");
    return 1;
  }
  DWORD process_id = 0;
  GetWindowThreadProcessId(bar, &process_id);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                  FALSE, process_id);
  if (process == nullptr) return 1;
  constexpr std::size_t kRoom = 256;
  void* remote = VirtualAllocEx(process, nullptr, kRoom * sizeof(wchar_t),
                                MEM_COMMIT, PAGE_READWRITE);
  if (remote == nullptr) {
    CloseHandle(process);
    return 1;
  }
  const int parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
  std::string json = "[";
  for (int part = 0; part < parts; ++part) {
    const LRESULT length_and_type =
        SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0);
    std::wstring text(kRoom, L'\0');
    int length = 0;
    if (LOWORD(length_and_type) < kRoom) {
      SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(remote));
      SIZE_T read = 0;
      ReadProcessMemory(process, remote, text.data(), kRoom * sizeof(wchar_t),
                        &read);
      length = LOWORD(length_and_type);
    }
    if (part > 0) json += ", ";
    json += "{\"text\": " + Json(Utf8(text.data(), length)) + ", \"rtl\": " +
            ((HIWORD(length_and_type) & SBT_RTLREADING) ? "true" : "false") +
            "}";
  }
  json += "]\n";
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  Print(json);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  if (command == "windows" && argc == 2) return ListWindows();
  if ((command == "lock" || command == "hold") && argc == 3) {
    return Obstruct(argv[2], command == "lock");
  }
  if (command == "codepages" && argc == 2) return PrintCodePages();
  if (command == "status" && argc == 3)
    return PrintStatusBar(WindowFrom(argv[2]));
  if (command == "message" && argc == 3) {
    return PrintMessage(std::strtoul(argv[2], nullptr, 10));
  }
  if (command == "activate" && argc == 3) return Activate(WindowFrom(argv[2]));
  if (command == "sysclose" && argc == 3) {
    return Post(WindowFrom(argv[2]), WM_SYSCOMMAND, SC_CLOSE);
  }
  if (command == "close" && argc == 3) {
    return Post(WindowFrom(argv[2]), WM_CLOSE, 0);
  }
  if (command == "console" && argc == 3) return PrintConsole(argv[2]);
  std::fprintf(stderr,
               "usage: wine_probe windows | lock FILE | hold FILE | "
               "message CODE | activate HWND | sysclose HWND | close HWND | "
               "codepages | console NAME\n");
  return 2;
}
