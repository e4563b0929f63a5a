// result_reader.h - reads a whole result file back into its examinations:
// the names, the date, the sound pairs and every answered trial, checked
// against the same layout and protocol tables that the writer uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_layer.h"
#include "protocol.h"

namespace kelora {

// One answered trial.
struct TrialRecord {
  std::uint32_t phase = 0;  // 1 to 7
  // The trial's number within its phase, counted by the reader (the file
  // shows only its last four digits).
  std::uint32_t trial = 0;
  std::uint8_t stimulus = 0;  // 1 to 8
  Side target = Side::Left;
  bool test_item = false;  // "*": stimulus 6 or 8 in phase 7
  Side chosen = Side::Left;
  bool correct = false;
  // Empty when the field shows that the time was 100 000 ms or more, of
  // which the file keeps only the last five digits. A time of that size
  // whose field happens to start with a non-zero digit cannot be told apart.
  std::optional<std::uint32_t> reaction_time_ms;
  std::size_t line = 0;  // line number in the file, from 1
};

// The last trial of an examination that ended while it awaited its answer:
// its opening is in the file, its response record is not.
struct OpenTrial {
  std::uint32_t phase = 0;
  std::uint32_t trial = 0;
  std::uint8_t stimulus = 0;
  Side target = Side::Left;
  std::size_t line = 0;
};

using SoundPairs = std::array<std::pair<std::uint8_t, std::uint8_t>, 4>;

struct Examination {
  std::size_t index = 0;       // 1 for the file's first examination
  std::size_t first_line = 0;  // the line of its "Kelora - Acq. Equiv."
  // The language it was run in, by its code, and how its names are kept,
  // as its title line tells: "Kelora - Acq. Equiv." alone is Hungarian in
  // code page 1250, as every file written before languages came;
  // "Kelora - Acq. Equiv. (en, UTF-8)" is English with UTF-8 names.
  std::string language = "hu";
  NameEncoding names = NameEncoding::CodePage1250;
  // The bytes as they stand in the file, in the encoding above (UTF-8 is
  // checked to be well-formed). Empty also when the examination ended
  // before its line was written (see reached_names).
  std::string participant;
  std::string experimenter;
  bool reached_names = false;             // both name lines are there
  std::optional<LocalTime> date;          // the date block is there
  std::optional<SoundPairs> sound_pairs;  // all four pair lines are there
  std::uint32_t phases_started = 0;       // 0 to 7
  std::vector<TrialRecord> trials;        // answered trials, in file order
  std::optional<OpenTrial> open_trial;
  bool completed = false;  // the 48th answer of the test phase is there
  // The examination's last line has no line end and is no trial opening:
  // the program stopped in the middle of a write (a crash, a power cut, a
  // full disk). That line is left out unless it is whole but for its line
  // end; everything before it is kept, as for an early end.
  bool cut = false;
};

struct ReadError {
  std::size_t line = 0;  // from 1
  std::string message;   // one line, ASCII
};

struct ReadResult {
  // False when the bytes do not begin like a result file; nothing was read.
  bool is_result_file = false;
  // The examinations read without fault, in file order. Their index counts
  // every examination header, so an examination skipped for an error leaves
  // a gap.
  std::vector<Examination> examinations;
  // One per skipped examination (or the one reason it is no result file).
  std::vector<ReadError> errors;
  // Lines out of shape that were read past, or left out of examinations
  // that were kept, each with its examination (the message begins
  // "examination N: "): empty lines before the date line, a cut-off last
  // line, and the start of a next examination header where the program
  // stopped writing it.
  std::vector<ReadError> warnings;
};

// Reads a result file's bytes. An examination with a line that breaks the
// format or the protocol is skipped with one error, and reading goes on at
// the next examination header. An examination cut off in the middle of a
// line is kept with a warning. Lines end with CR LF; a bare LF is taken as
// well, for a file that has been through an editor. Empty lines between the
// experimenter's line and the date line (left by an aa.cfg that ended with a
// line break) are read past with one warning.
ReadResult ReadResultFile(std::string_view bytes);

// A name of the examination (its participant or experimenter) in UTF-8,
// whatever the file keeps it in.
std::string NameInUtf8(const Examination& exam, std::string_view name);

}  // namespace kelora
