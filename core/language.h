// language.h - the language of an examination: every text that the
// experimenter or the participant sees, by a key, with the face to draw it
// in, its reading direction and the answer keys. Hungarian and English are
// built in; any other language comes from a language file that a lab writes
// (language_file.h reads and checks it). All texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelora {

// One value per text on a screen, a window's title or a message box. The
// comment after each value is its file key; the order is the order of the
// keys in the shipped language files.
enum class TextId : std::uint8_t {
  // Sign-in dialog
  DialogStart,              // dialog.button.start    "Új vizsgálat"
  DialogHints,              // dialog.button.hints    "Tájékoztató"
  DialogExit,               // dialog.button.exit     "Kilépés"
  DialogParticipantLabel,   // dialog.label.participant
  DialogExperimenterLabel,  // dialog.label.experimenter
  // The usage hints' message box: its caption and its nine lines
  HintsCaption,  // hints.caption
  Hints1,        // hints.1 ... hints.9
  Hints2,
  Hints3,
  Hints4,
  Hints5,
  Hints6,
  Hints7,
  Hints8,
  Hints9,
  // The refusals of the sign-in dialog
  ParticipantCaption,      // refusal.participant.caption
  ParticipantSeparator,    // refusal.participant.separator   \ / :
  ParticipantControl,      // refusal.participant.control     a tab ...
  ParticipantReserved,     // refusal.participant.reserved    * ? " < > |
  ParticipantTrailing,     // refusal.participant.trailing    dot or blank
  ParticipantFormula,      // refusal.participant.formula     = + - @
  ParticipantUnmappable,   // refusal.participant.unmappable  the file
                           //   cannot hold a character (then the character)
  ExperimenterCaption,     // refusal.experimenter.caption
  ExperimenterControl,     // refusal.experimenter.control
  ExperimenterFormula,     // refusal.experimenter.formula
  ExperimenterUnmappable,  // refusal.experimenter.unmappable
  SoundsCaption,           // refusal.sounds.caption
  SoundsIntro,             // refusal.sounds.intro (then the files)
  SoundsHint,              // refusal.sounds.hint
  OpenFailedCaption,       // refusal.open.caption
  OpenFailedIntro,         // refusal.open.intro (then the file, the reason)
  NotStarted,              // refusal.not_started (the last line of each)
  // Instruction window: its title, then each screen's body lines (dark red)
  // and last line (dark blue)
  InstructionTitle,  // window.instructions
  Welcome1,          // welcome.1 ... welcome.6
  Welcome2,
  Welcome3,
  Welcome4,
  Welcome5,
  Welcome6,
  WelcomeLast,  // welcome.last
  Notice1,      // notice.1 ... notice.3 (feedback is turned off)
  Notice2,
  Notice3,
  NoticeLast,  // notice.last
  Farewell1,   // farewell.1 ... farewell.3
  Farewell2,
  Farewell3,
  FarewellLast,  // farewell.last
  // Experiment window
  ExperimentTitle,     // window.experiment
  Question1,           // question.1
  Question2,           // question.2
  FeedbackCorrect,     // feedback.correct
  FeedbackWrong,       // feedback.wrong
  StatusPhase,         // status.phase          "{n}.fázis"
  StatusBlockLength,   // status.block_length   "{n}-szorzószám"
  StatusTrial,         // status.trial          "Trial{n} "
  StatusCorrectCount,  // status.correct_count  "{n}-összjóválasz"
  // The warning at the end when the result file lacks something
  IncompleteCaption,  // end.incomplete.caption  "Hiányos eredményfájl"
  IncompleteText,     // end.incomplete.text (then the file's name)
  UnwrittenLabel,     // end.unwritten (then the lines not written)
  UnwrittenMore,      // end.unwritten.more  "(és további {n} sor)"
  // The sign-in dialog's title picture: the lines under "Kelora Acq. Equiv."
  TitleLine1,  // title.1  "hallási ekvivalencia-tanulás"
  TitleLine2,  // title.2  "kísérleti program · V1.1"
};

inline constexpr std::size_t kTextCount =
    static_cast<std::size_t>(TextId::TitleLine2) + 1;

// Every TextId, in order.
std::array<TextId, kTextCount> AllTextIds();

// The key of a text in a language file: "welcome.1", "dialog.button.start".
std::string_view TextKey(TextId id);

// The text with this key; empty for a key that names no text (a meta key
// such as "language" is none).
std::optional<TextId> TextIdForKey(std::string_view key);

// The most characters (Unicode code points) that the text's place shows
// whole; the language file's check refuses a longer text. {n} counts as
// written, three characters, about as wide as the number it stands for. How
// each limit is found is told beside the table in language.cpp; in short: the
// room of the place in pixels on the smallest screen that the layout fits (1024
// x 768), over the width of an average character of the place's font, and never
// below the length of the Hungarian text that the place shows whole today.
std::size_t TextLimit(TextId id);

// The placeholder for a number, in the texts that carry one (the status
// bar's labels and the count of lines not written).
inline constexpr std::string_view kNumberPlaceholder = "{n}";

// True for the texts that must hold kNumberPlaceholder exactly once.
bool TextHasNumber(TextId id);

// The text with its {n} replaced by the number's digits (as they are given,
// blanks included); a text without {n} comes back as it is.
std::string WithNumber(std::string_view text, std::string_view number);

struct Language {
  // A BCP 47 tag: "hu", "en", "de", "ru", "ar", "en-GB".
  std::string code;
  // The language's own name: "magyar", "English", "Deutsch", "العربية".
  std::string name;
  // Arabic, Hebrew, Persian, Urdu: the screens are drawn right to left.
  bool right_to_left = false;
  // The face that the screens and the dialog's buttons are drawn in (UTF-8):
  // "Times" for Hungarian, as always; "Times New Roman" by default.
  std::string font;
  // The characters that answer LEFT and RIGHT (and that the instructions
  // name): g x and h m unless the file names others.
  std::u32string left_keys;
  std::u32string right_keys;
  // Indexed by TextId.
  std::array<std::string, kTextCount> texts;

  const std::string& Text(TextId id) const {
    return texts[static_cast<std::size_t>(id)];
  }
  bool IsHungarian() const { return code == "hu"; }

  friend bool operator==(const Language&, const Language&) = default;
};

// The program's own Hungarian: texts.h's bytes in UTF-8, character for
// character (the usage hints split at their line ends, the status labels
// and the count with {n} where the number goes), face "Times".
const Language& HungarianLanguage();

// The built-in English, face "Times New Roman".
const Language& EnglishLanguage();

}  // namespace kelora
