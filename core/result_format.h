// result_format.h - the fixed texts and the field layout of the result file,
// and the renderings of its pieces: one definition shared by the writer
// (subject_file.cpp) and the reader (result_reader.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "file_layer.h"
#include "protocol.h"
#include "subject_file.h"

namespace kelora::result_format {

using namespace std::string_view_literals;

// Every line of the result file ends with CR LF.
inline constexpr std::string_view kLineEnd = "\r\n"sv;

// Examination header: an empty line (or the end of a line left open by the
// previous examination), then these three lines.
inline constexpr std::string_view kTitle = "Kelora - Acq. Equiv."sv;
inline constexpr std::string_view kSubjectIdLabel = "Subject ID: "sv;
inline constexpr std::string_view kExperimenterLabel = "Experimenter: "sv;

// The title line of an examination in another language than Hungarian
// names the language, by its code, and the encoding of the two names:
// "Kelora - Acq. Equiv. (en, UTF-8)". A Hungarian examination's title line
// is kTitle alone, and its names are code page 1250, as in every file
// written before languages came.
inline constexpr std::string_view kHungarianCode = "hu"sv;
inline constexpr std::string_view kTitleLanguageOpen = " ("sv;
inline constexpr std::string_view kTitleEncodingSeparator = ", "sv;
inline constexpr std::string_view kUtf8Encoding = "UTF-8"sv;
inline constexpr std::string_view kTitleLanguageClose = ")"sv;

// A language code as the title line carries it: a BCP 47 tag of ASCII
// letters, digits and hyphens ("en", "de-AT", "sr-Latn"), at most 35
// characters, whose first subtag is 2 to 8 letters and whose other subtags
// are 1 to 8 letters or digits.
inline constexpr std::size_t kLanguageCodeLimit = 35;
bool IsLanguageCode(std::string_view code);

// The title line, without its line end, of an examination in the language
// with this code (IsLanguageCode): kTitle for "hu".
std::string TitleLine(std::string_view language_code);

// What a title line tells, or nothing when the line is no title line.
struct Title {
  std::string language;  // "hu" for kTitle alone
  NameEncoding names = NameEncoding::CodePage1250;
};
std::optional<Title> ReadTitleLine(std::string_view line);

namespace detail {
template <std::size_t N>
constexpr std::array<char, N> Concat(
    std::initializer_list<std::string_view> pieces) {
  std::array<char, N> out{};
  std::size_t at = 0;
  for (std::string_view piece : pieces) {
    for (char c : piece) out[at++] = c;
  }
  return out;
}
}  // namespace detail

// The header's first piece, written in one write: CR LF, the title line and
// the participant label.
inline constexpr std::size_t kHeaderOpeningSize =
    kLineEnd.size() + kTitle.size() + kLineEnd.size() + kSubjectIdLabel.size();
inline constexpr std::array<char, kHeaderOpeningSize> kHeaderOpening =
    detail::Concat<kHeaderOpeningSize>(
        {kLineEnd, kTitle, kLineEnd, kSubjectIdLabel});
static_assert(kHeaderOpeningSize == 36);

// A field of a fixed-width piece: where it starts and how wide it is.
struct Field {
  std::size_t offset;
  std::size_t width;
};

// Date block: "YYYY.MM.DD" CR LF "Time: HH:MM:SS" CR LF, numbers zero-filled.
inline constexpr std::size_t kDateBlockSize = 28;
inline constexpr std::size_t kDateLineSize = 10;  // without its CR LF
inline constexpr std::size_t kTimeLineOffset = 12;
inline constexpr std::size_t kTimeLineSize = 14;  // without its CR LF
inline constexpr std::string_view kTimeLabel = "Time: "sv;
inline constexpr char kDateSeparator = '.';
inline constexpr char kTimeSeparator = ':';
inline constexpr Field kYear{0, 4};
inline constexpr Field kMonth{5, 2};
inline constexpr Field kDay{8, 2};
inline constexpr Field kHour{18, 2};
inline constexpr Field kMinute{21, 2};
inline constexpr Field kSecond{24, 2};
using DateBlock = std::array<char, kDateBlockSize>;

// Pair line: the sounds of stimuli 2k-1 and 2k as digits, ",", CR LF.
inline constexpr std::size_t kPairLineSize = 5;
inline constexpr std::size_t kPairLineCount = 4;
inline constexpr char kPairSeparator = ',';
using PairLine = std::array<char, kPairLineSize>;

// Trial line: the 14-byte opening written when the trial is set up, then the
// 13-byte response record written with the answer.
inline constexpr std::string_view kTrialLabel = "Trial"sv;
inline constexpr Field kTrialNumber{5, 4};  // blank-filled, last 4 digits
inline constexpr std::size_t kStimulusOffset = 10;
inline constexpr char kStimulusSeparator = ',';
inline constexpr std::size_t kTargetOffset = 12;
inline constexpr std::size_t kTrialOpeningSize = 14;

inline constexpr std::size_t kChosenOffset = 0;   // in the response record
inline constexpr std::size_t kCorrectOffset = 2;  // "1" correct, "0" wrong
inline constexpr std::size_t kTestMarkerOffset = 4;
inline constexpr Field kReactionTime{6, 5};  // blank-filled, last 5 digits
inline constexpr std::size_t kResponseRecordSize = 13;
inline constexpr char kCorrectMark = '1';
inline constexpr char kWrongMark = '0';
inline constexpr char kTestItemMark = '*';
inline constexpr char kTrainedItemMark = ' ';
using ResponseRecord = std::array<char, kResponseRecordSize>;

inline constexpr std::size_t kTrialLineSize =
    kTrialOpeningSize + kResponseRecordSize;
static_assert(kTrialLineSize == 27);

// The pieces, byte for byte as they go to the file (defined in
// subject_file.cpp, beside the writer).
DateBlock RenderDateBlock(const LocalTime& time);
PairLine RenderPairLine(std::uint8_t first_sound, std::uint8_t second_sound);
FieldText RenderTrialOpening(std::uint32_t trial_number, std::uint32_t stimulus,
                             char side_letter);
ResponseRecord RenderResponseRecord(Side chosen, bool correct, bool test_item,
                                    std::uint32_t reaction_time_ms);

}  // namespace kelora::result_format
