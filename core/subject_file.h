// subject_file.h - every byte the program keeps on disk: the participant's
// result file and aa.cfg, and the decimal and status-bar texts built from
// numbers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "experimenter_name.h"
#include "file_layer.h"
#include "protocol.h"

namespace kelora {

// Ten decimal characters of an unsigned 32-bit value, billions to units.
// Callers cut the last k characters for a field of width k.
using DecimalText = std::array<char, 10>;

enum class Fill { Zeros, Blanks };

// With Fill::Blanks, zeros ahead of the first non-zero digit become blanks,
// the tenth character always stays a digit.
DecimalText FormatDecimal(std::uint32_t value, Fill fill = Fill::Zeros);

// The last k characters of a DecimalText. The view points into the text, so
// it is only taken from a named DecimalText, never from a temporary.
inline std::string_view LastDigits(const DecimalText& text, std::size_t k) {
  return std::string_view(text.data() + text.size() - k, k);
}
std::string_view LastDigits(const DecimalText&& text, std::size_t k) = delete;

// A short text of fixed capacity, so that building the status bar allocates
// nothing during an examination. Always zero-terminated for the "A" APIs.
struct FieldText {
  std::array<char, 24> bytes{};
  std::size_t length = 0;

  std::string_view view() const { return {bytes.data(), length}; }
  const char* c_str() const { return bytes.data(); }
  void Append(std::string_view text);
};

// The five texts of status-bar parts 0 to 4 for the current trial.
struct StatusFields {
  std::array<FieldText, 5> part;
};

StatusFields BuildStatusFields(std::uint32_t phase_index,
                               std::uint32_t block_length,
                               std::uint32_t consecutive_correct,
                               std::uint32_t trial_number,
                               std::uint32_t stimulus, char side_letter);

constexpr std::size_t kFileNameNameLimit =
    39;  // name characters in the file name
constexpr std::size_t kHeaderNameLimit = 49;  // name characters in the header
constexpr const char* kConfigFileName = "aa.cfg";

// How an examination in the language with this code keeps the names, in the
// result file, its name and aa.cfg: code page 1250 for Hungarian ("hu"), as
// always; UTF-8 for every other language.
NameEncoding NameEncodingOf(std::string_view language_code);

// The first `count` characters of a name in the given encoding.
std::string_view FirstNameCharacters(std::string_view name, std::size_t count,
                                     NameEncoding encoding);

// "Kelora_" followed by the first 39 characters of the participant name.
std::string SubjectFileName(std::string_view participant_name,
                            NameEncoding encoding = NameEncoding::CodePage1250);

// The participant's result file. Only ever appended to; each piece goes to
// disk with its own write the moment it is produced.
//
// The file on disk is at every moment a prefix of what the examination has
// produced: a piece that could not be written, wholly or in part (a disk that
// fills and frees again, a network share that drops one write), is kept with
// its unwritten rest, and every later write and flush first writes what is
// still owed, in order. No later piece ever lands ahead of an earlier one.
class SubjectFile {
 public:
  explicit SubjectFile(FileLayer& files) : files_(files) {}
  SubjectFile(const SubjectFile&) = delete;
  SubjectFile& operator=(const SubjectFile&) = delete;
  ~SubjectFile();

  // OpenSubjectFile, on a ready-made file name (see SubjectFileName) in the
  // given encoding. True when the file is open; otherwise error() tells why.
  bool Open(const std::string& file_name,
            NameEncoding encoding = NameEncoding::CodePage1250);

  // The header of a Hungarian examination: the names in code page 1250.
  void WriteExaminationHeader(std::string_view participant_name,
                              std::string_view experimenter_name);
  // The header of an examination in the language with this code
  // (result_format::IsLanguageCode): the title line names the language and
  // the names' encoding, and the names are UTF-8, each cut to its first 49
  // characters. For "hu" the names are code page 1250 and the header is the
  // Hungarian one, byte for byte.
  void WriteExaminationHeader(std::string_view language_code,
                              std::string_view participant_name,
                              std::string_view experimenter_name);
  void WriteDateBlock(const SoundAssignment& assignment);
  void WritePhaseHeader(const PhaseSpec& phase);
  // The first 14 bytes of a trial line: "Trial", number, stimulus, target.
  void WriteTrialOpening(std::uint32_t trial_number, std::uint32_t stimulus,
                         char side_letter);
  // The last 13 bytes: chosen side, correct, test marker, reaction time, CR LF.
  void WriteResponseRecord(Side chosen, bool correct, bool test_item,
                           std::uint32_t reaction_time_ms);

  // Writes what is still owed, then moves what has been written from the
  // system's cache onto the disk, so that a power cut or a pulled drive
  // cannot take it back. A flush that fails counts as a write that failed.
  void Flush();

  // CloseSubjectFile: true when an open file was closed.
  bool Close();

  bool is_open() const { return file_ != nullptr; }
  // Some write or flush has failed since the file was opened (or a piece came
  // while no file was open), even if what it left owed was written later.
  bool write_failed() const { return write_failed_; }
  // The bytes produced but not yet in the file, oldest first.
  std::string_view unwritten() const { return owed_; }
  // The file on disk lacks something the examination produced: bytes still
  // owed, a piece that came while no file was open, or a last flush that
  // failed.
  bool incomplete() const { return !owed_.empty() || lost_ || flush_failed_; }
  const std::string& error() const { return error_; }
  // The file name given to Open, and its encoding.
  const std::string& name() const { return name_; }
  NameEncoding name_encoding() const { return name_encoding_; }

 private:
  void Put(std::string_view bytes);
  // Writes as much of owed_ as the file takes; true when nothing is owed.
  bool PayOwed();

  FileLayer& files_;
  std::unique_ptr<AppendFile> file_;
  std::string name_;
  NameEncoding name_encoding_ = NameEncoding::CodePage1250;
  std::string error_;
  std::string owed_;
  bool write_failed_ = false;
  bool lost_ = false;          // a piece came while no file was open
  bool flush_failed_ = false;  // the last flush failed
};

// aa.cfg: the last experimenter's name, read at start-up (the first 50
// characters, up to a zero byte, in code page 1250 or in UTF-8 as an editor
// saved it; empty when missing) and rewritten whole at each start: in code
// page 1250 after a Hungarian examination, as always; after one in another
// language in UTF-8, behind a byte order mark, so that an editor and the
// next start both know it for UTF-8. The name is given in that encoding.
ConfigName ReadExperimenterName(FileLayer& files);
bool WriteExperimenterName(FileLayer& files, std::string_view name,
                           NameEncoding encoding = NameEncoding::CodePage1250);

}  // namespace kelora
