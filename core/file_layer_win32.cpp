// file_layer_win32.cpp - the file layer on Windows: CreateFileW, ReadFile,
// WriteFile, FlushFileBuffers, CloseHandle and GetLocalTime, with the access,
// sharing and creation modes that the result file and aa.cfg rely on. File
// names come as code page 1250 bytes (or, for a result file of an examination
// in another language than Hungarian, as UTF-8) and are opened by their
// UTF-16 form, so that "Kelora_Bőrű" is the same file whatever the PC's ANSI
// code page is.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "code_page_1250.h"
#include "file_layer.h"

namespace kelora {
namespace {

// The system's text for an error code in the given language, without the
// trailing line end; empty when the system has none in it.
std::wstring SystemErrorTextIn(DWORD code, LANGID language) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length != 0 && buffer != nullptr) {
    text.assign(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' ||
                             text.back() == L' ' || text.back() == L'.')) {
      text.pop_back();
    }
  }
  if (buffer != nullptr) LocalFree(buffer);
  return text;
}

// The system's text for an error code, in code page 1250 like every other
// text of the program: in the user's language when code page 1250 writes it
// (Hungarian, English, German...), else in English, the language every
// Windows has.
std::string SystemErrorText(DWORD code) {
  std::wstring text = SystemErrorTextIn(code, 0);
  if (!NarrowTo1250(text).unmappable.empty()) {
    text =
        SystemErrorTextIn(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  }
  if (text.empty()) return "error " + std::to_string(code);
  return NearestIn1250(text);
}

// The name the file system knows the file by.
std::wstring WideName(const std::string& name) { return WideFrom1250(name); }

// The same for a UTF-8 name: checked UTF-8 from the sign-in, so every
// character has its UTF-16 form.
std::wstring WideName(const std::string& name, NameEncoding encoding) {
  if (encoding == NameEncoding::CodePage1250) return WideName(name);
  const int size = MultiByteToWideChar(
      CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()),
                        wide.data(), size);
  }
  return wide;
}

class Win32AppendFile final : public AppendFile {
 public:
  explicit Win32AppendFile(HANDLE handle) : handle_(handle) {}
  ~Win32AppendFile() override { Close(); }

  std::size_t Write(std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()),
                   &written, nullptr)) {
      // A failed write may still have put its first bytes at the end, and
      // then says how many.
      return written <= bytes.size() ? written : 0;
    }
    return written <= bytes.size() ? written : bytes.size();
  }

  bool Flush() override {
    return handle_ != INVALID_HANDLE_VALUE && FlushFileBuffers(handle_) != 0;
  }

  bool Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

class Win32FileLayer final : public FileLayer {
 public:
  // Append-only access: the system puts every write at the file's end as it
  // is then. Shared for reading only, so that no second program (another
  // kelora.exe signed in with the same name) can write into the record while
  // this one keeps it, and other programs can still read it.
  static constexpr DWORD kAppendAccess = FILE_APPEND_DATA | SYNCHRONIZE;
  static constexpr DWORD kAppendShare = FILE_SHARE_READ;

  OpenResult OpenForAppend(const std::string& name,
                           NameEncoding encoding) override {
    OpenResult result;
    const std::wstring wide_name = WideName(name, encoding);
    HANDLE handle =
        CreateFileW(wide_name.c_str(), kAppendAccess, kAppendShare, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    DWORD error = 0;
    if (handle == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      handle =
          CreateFileW(wide_name.c_str(), kAppendAccess, kAppendShare, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
      // A file that is there but cannot be opened (a folder, a file another
      // program keeps to itself) also fails to be created, because it
      // exists; the reason worth telling is the opening's.
      if (GetLastError() != ERROR_FILE_EXISTS) error = GetLastError();
      result.error = SystemErrorText(error);
      return result;
    }
    result.file = std::make_unique<Win32AppendFile>(handle);
    return result;
  }

  std::string ReadPrefix(const std::string& name,
                         std::size_t max_bytes) override {
    const HANDLE handle =
        CreateFileW(WideName(name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    std::string bytes(max_bytes, '\0');
    DWORD read = 0;
    if (!ReadFile(handle, bytes.data(), static_cast<DWORD>(max_bytes), &read,
                  nullptr)) {
      read = 0;
    }
    CloseHandle(handle);
    bytes.resize(read);
    return bytes;
  }

  bool Rewrite(const std::string& name, std::string_view bytes) override {
    const HANDLE handle =
        CreateFileW(WideName(name).c_str(), GENERIC_WRITE, FILE_SHARE_WRITE,
                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()),
                  &written, nullptr);
    const BOOL closed = CloseHandle(handle);
    return ok && closed && written == bytes.size();
  }

  LocalTime Now() override {
    SYSTEMTIME st;
    GetLocalTime(&st);
    LocalTime now;
    now.year = st.wYear;
    now.month = st.wMonth;
    now.day = st.wDay;
    now.hour = st.wHour;
    now.minute = st.wMinute;
    now.second = st.wSecond;
    return now;
  }
};

}  // namespace

FileLayer& SystemFileLayer() {
  static Win32FileLayer layer;
  return layer;
}

}  // namespace kelora
