// folders.h - the paths, folders and names of kelora-report's inputs and
// outputs: kinds of paths, folder listings, a file's identity, names
// compared as the file system compares them, folders made, and the
// program's own folder. Paths are UTF-8 on every system. One unit, with a
// Win32 and a POSIX half; whole files and paths as text are tools/common's
// (file_system.h).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelora::report {

// BrokenLink: a symbolic link that cannot be followed, because what it
// names is missing or because it leads round in a loop. Other: a FIFO, a
// device and the like.
enum class PathKind { Missing, File, Folder, Other, BrokenLink };

PathKind KindOf(const std::string& path);

// The names of the entries of a folder that are not folders themselves
// (whatever a link among them leads to), in no particular order; empty
// with error set when the folder cannot be read.
std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  std::string& error);

// What tells a file apart whatever path names it: the device and the
// inode, or on Windows the volume serial number and the file index.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// Empty when the file cannot be opened or looked at.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Whether two paths name the same file: by identity when both exist, else
// by their full paths (ignoring case where file names do).
bool SameFile(const std::string& a, const std::string& b);

// The characters of a file name, its UTF-8, in which a byte that begins no
// well-formed character (a name made on Linux in code page 1250) stands for
// itself (as U+DC80 to U+DCFF, which no decoded character is).
std::u32string NameCharacters(std::string_view name);

// Whether two characters of file names are the same but for case: on
// Windows by the system's rules (as the file system compares names),
// elsewhere by the case pairs of the Latin, Greek and Cyrillic letters.
bool SameLetterIgnoringCase(char32_t a, char32_t b);

// Whether two names are the same, character for character, but for case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// A set of names in which two that SameNameIgnoringCase finds the same are
// one. Each character is kept as the first character met that is the same
// letter but for case, so a name costs a look-up per character, however
// many names there are.
class NamesIgnoringCase {
 public:
  // Adds the name; false when it, or one the same but for case, is there.
  bool Insert(std::string_view name);

 private:
  std::u32string Folded(std::string_view name);

  std::unordered_map<char32_t, char32_t> representative_;
  std::vector<char32_t> representatives_;
  std::unordered_set<std::u32string> names_;
};

// Creates the folder unless it is there already.
bool MakeFolder(const std::string& path, std::string& error);
// Whether the folder has no entries at all, files or folders; empty with
// error set when it cannot be read.
std::optional<bool> IsEmptyFolder(const std::string& folder,
                                  std::string& error);
// Removes the folder if it is empty; a folder with anything in it stays,
// and false comes back with error set.
bool RemoveEmptyFolder(const std::string& folder, std::string& error);

// The path made absolute (on POSIX with its links resolved as far as it
// exists).
std::string FullPath(const std::string& path);
// Whether path names something inside the folder, at any depth, whether
// either exists yet or not.
bool LiesInside(const std::string& path, const std::string& folder);

// A file name to write under that reads as PathText(name), the text the
// tables show: name as it is when it is UTF-8.
std::string WritableName(const std::string& name);

// The folder that holds the program file; empty when it cannot be had.
std::string ProgramFolder();

#ifdef _WIN32
inline constexpr bool kFileNamesIgnoreCase = true;
#else
inline constexpr bool kFileNamesIgnoreCase = false;
#endif

}  // namespace kelora::report
