// folders.cpp - the paths, folders and names of kelora-report's inputs and
// outputs: Win32 "W" functions on Windows, with the UTF-8 paths as UTF-16,
// so that a name keeps every letter whatever the ANSI code page; the
// standard library elsewhere.
#include "folders.h"

#include <algorithm>

#include "code_page_1250_utf8.h"
#include "file_system.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#endif

namespace kelora::report {

namespace {
// Whether two paths, of which one at least does not exist, lead to the same
// place: one for each system, below.
bool SameFullPath(const std::string& a, const std::string& b);
}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = IdentityOf(a);
  const std::optional<FileIdentity> second = IdentityOf(b);
  if (first && second) return *first == *second;
  return SameFullPath(a, b);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  const std::u32string first = NameCharacters(a);
  const std::u32string second = NameCharacters(b);
  return first.size() == second.size() &&
         std::equal(first.begin(), first.end(), second.begin(),
                    SameLetterIgnoringCase);
}

bool LiesInside(const std::string& path, const std::string& folder) {
  std::string ancestor = FullPath(path);
  while (true) {
    std::size_t end = NameStart(ancestor);
    if (end == 0) return false;
    // Past the separator, but a root keeps its own ("/" or "C:\\").
    std::size_t cut = end - 1;
    while (cut > 0 && (ancestor[cut - 1] == '/' || ancestor[cut - 1] == '\\')) {
      --cut;
    }
    const std::string parent =
        ancestor.substr(0, cut == 0 || ancestor[cut - 1] == ':' ? end : cut);
    if (parent.size() >= ancestor.size()) return false;
    if (SameFile(parent, folder)) return true;
    ancestor = parent;
  }
}

std::u32string NameCharacters(std::string_view name) {
  std::u32string characters;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> code = NextUtf8(name, at);
    characters +=
        code ? *code
             : char32_t{0xDC00} + static_cast<unsigned char>(name[start]);
  }
  return characters;
}

std::string WritableName(const std::string& name) { return PathText(name); }

bool NamesIgnoringCase::Insert(std::string_view name) {
  return names_.insert(Folded(name)).second;
}

std::u32string NamesIgnoringCase::Folded(std::string_view name) {
  std::u32string folded = NameCharacters(name);
  for (char32_t& c : folded) {
    const auto known = representative_.find(c);
    if (known != representative_.end()) {
      c = known->second;
      continue;
    }
    // Same but for case is an equivalence (equal upper case forms on
    // Windows, equal small letters elsewhere), so the first one met stands
    // for all of its class.
    const auto same =
        std::find_if(representatives_.begin(), representatives_.end(),
                     [c](char32_t r) { return SameLetterIgnoringCase(c, r); });
    const char32_t kept = same == representatives_.end() ? c : *same;
    if (kept == c) representatives_.push_back(c);
    representative_[c] = kept;
    c = kept;
  }
  return folded;
}

#ifdef _WIN32

namespace {

// A handle that is closed when it goes out of scope.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() {
    if (valid()) CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// A folder listing, closed when it goes out of scope.
class FolderListing {
 public:
  // The first entry of the folder, or none with error set; a folder
  // without entries (a drive's root can be one) gives none and no error.
  FolderListing(const std::string& folder, DWORD& error)
      : find_(FindFirstFileW(WideOfUtf8(JoinPath(folder, "*")).c_str(),
                             &found_)) {
    error = find_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_SUCCESS;
  }
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;
  ~FolderListing() {
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
  }
  bool has_entry() const { return find_ != INVALID_HANDLE_VALUE && !ended_; }
  const WIN32_FIND_DATAW& entry() const { return found_; }
  std::string name() const { return Utf8OfWide(found_.cFileName); }
  void Next() { ended_ = !FindNextFileW(find_, &found_); }

 private:
  WIN32_FIND_DATAW found_{};
  HANDLE find_;
  bool ended_ = false;
};

std::wstring Utf16Of(char32_t c) {
  if (c < 0x10000) return std::wstring(1, static_cast<wchar_t>(c));
  c -= 0x10000;
  return {static_cast<wchar_t>(0xD800 + (c >> 10)),
          static_cast<wchar_t>(0xDC00 + (c & 0x3FF))};
}

std::string SystemMessage(DWORD code) {
  wchar_t text[512];
  DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, text, 512, nullptr);
  while (length > 0 &&
         (text[length - 1] == L'\r' || text[length - 1] == L'\n' ||
          text[length - 1] == L'.')) {
    --length;
  }
  if (length == 0) return "error " + std::to_string(code);
  return Utf8OfWide(std::wstring_view(text, length));
}

}  // namespace

PathKind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideOfUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
  // The attributes are the link's own; whether it leads anywhere shows
  // when it is opened.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !IdentityOf(path)) {
    return PathKind::BrokenLink;
  }
  return PathKind::File;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  const ScopedHandle file(
      CreateFileW(WideOfUtf8(path).c_str(), 0,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) {
    return std::nullopt;
  }
  return FileIdentity{
      info.dwVolumeSerialNumber,
      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::string FullPath(const std::string& path) {
  const std::wstring wide = WideOfUtf8(path);
  std::wstring full(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFullPathNameW(
        wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) break;
    if (length < full.size()) {
      full.resize(length);
      return Utf8OfWide(full);
    }
    full.assign(length, L'\0');  // the size it needs, its end included
  }
  return path;
}

namespace {

bool SameFullPath(const std::string& a, const std::string& b) {
  return SameNameIgnoringCase(FullPath(a), FullPath(b));
}

}  // namespace

bool SameLetterIgnoringCase(char32_t a, char32_t b) {
  if (a == b) return true;
  const std::wstring first = Utf16Of(a);
  const std::wstring second = Utf16Of(b);
  return CompareStringOrdinal(first.data(), static_cast<int>(first.size()),
                              second.data(), static_cast<int>(second.size()),
                              TRUE) == CSTR_EQUAL;
}

std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  std::string& error) {
  DWORD code;
  FolderListing listing(folder, code);
  if (code != ERROR_SUCCESS) {
    error = SystemMessage(code);
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (; listing.has_entry(); listing.Next()) {
    if ((listing.entry().dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      names.push_back(listing.name());
    }
  }
  return names;
}

std::optional<bool> IsEmptyFolder(const std::string& folder,
                                  std::string& error) {
  DWORD code;
  FolderListing listing(folder, code);
  if (code != ERROR_SUCCESS) {
    error = SystemMessage(code);
    return std::nullopt;
  }
  for (; listing.has_entry(); listing.Next()) {
    const std::wstring_view name = listing.entry().cFileName;
    if (name != L"." && name != L"..") return false;
  }
  return true;
}

bool MakeFolder(const std::string& path, std::string& error) {
  if (CreateDirectoryW(WideOfUtf8(path).c_str(), nullptr)) return true;
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS && KindOf(path) == PathKind::Folder) {
    return true;
  }
  error = SystemMessage(code);
  return false;
}

bool RemoveEmptyFolder(const std::string& folder, std::string& error) {
  // RemoveDirectory takes an empty folder only.
  if (RemoveDirectoryW(WideOfUtf8(folder).c_str())) return true;
  error = SystemMessage(GetLastError());
  return false;
}

std::string ProgramFolder() {
  std::wstring path(32768, L'\0');  // the longest path Windows has
  const DWORD size = static_cast<DWORD>(path.size());
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
  if (length == 0 || length >= size) return {};
  const std::string program =
      Utf8OfWide(std::wstring_view(path.data(), length));
  return program.substr(0, NameStart(program));
}

#else  // POSIX

PathKind KindOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    std::error_code link_ec;
    return std::filesystem::is_symlink(
               std::filesystem::symlink_status(path, link_ec))
               ? PathKind::BrokenLink
               : PathKind::Missing;
  }
  if (std::filesystem::is_directory(status)) return PathKind::Folder;
  if (std::filesystem::is_regular_file(status)) return PathKind::File;
  return PathKind::Other;
}

std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  std::string& error) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry : it) {
    // A link that cannot be followed is no folder either.
    if (!entry.is_directory(ec)) {
      names.push_back(entry.path().filename().string());
    }
  }
  return names;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

std::string FullPath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::weakly_canonical(
      std::filesystem::absolute(path, ec), ec);
  return ec ? path : full.string();
}

std::optional<bool> IsEmptyFolder(const std::string& folder,
                                  std::string& error) {
  std::error_code ec;
  const std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  return it == std::filesystem::directory_iterator();
}

namespace {

bool SameFullPath(const std::string& a, const std::string& b) {
  std::error_code ec_a, ec_b;
  const std::filesystem::path full_a = std::filesystem::weakly_canonical(
      std::filesystem::absolute(a, ec_a), ec_a);
  const std::filesystem::path full_b = std::filesystem::weakly_canonical(
      std::filesystem::absolute(b, ec_b), ec_b);
  return ec_a || ec_b ? a == b : full_a == full_b;
}

}  // namespace

namespace {

// The small letter of a capital of the Latin-1, Latin Extended-A, Greek
// and Cyrillic letters; any other character as it is.
char32_t SmallLetter(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
    return c + 0x20;
  }
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) {
      return c;  // dotted I, dotless i, kra, n with apostrophe, long s
    }
    if (c == 0x178) return 0xFF;  // Y with diaeresis
    // Capitals on the odd code points from L with acute to N with caron
    // and from Z with acute to Z with caron, on the even ones elsewhere.
    const bool odd_capitals =
        (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return c % 2 == (odd_capitals ? 1u : 0u) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

}  // namespace

bool SameLetterIgnoringCase(char32_t a, char32_t b) {
  return SmallLetter(a) == SmallLetter(b);
}

bool MakeFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directory(path, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  if (KindOf(path) != PathKind::Folder) {
    error = "not a folder";
    return false;
  }
  return true;
}

bool RemoveEmptyFolder(const std::string& folder, std::string& error) {
  std::error_code ec;
  if (KindOf(folder) != PathKind::Folder) {
    error = "not a folder";
    return false;
  }
  // remove() takes a folder only when it is empty (rmdir).
  std::filesystem::remove(folder, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : program.parent_path().string();
}

#endif

}  // namespace kelora::report
