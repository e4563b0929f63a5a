// language.cpp - the keys of the texts, the room each text has on the
// screen, and the built-in Hungarian and English.
#include "language.h"

#include <algorithm>

#include "code_page_1250_utf8.h"
#include "texts.h"

namespace kelora {
namespace {

// How the limits are found. The smallest screen that shows today's Hungarian
// whole is 1280 x 768: the experiment window needs 768 pixels of height (the
// feedback picture ends at y 700, with the status bar and the title bar
// under and over it), and the longest instruction line, "A következő
// percekben ... Önnek,", is 1175 pixels wide in Times New Roman 40/15 (the
// widths of Times New Roman, which Liberation Serif shares, scaled so that
// the average character is 15 pixels wide, as Windows does). On that screen
// a window's client area is about 1270 pixels wide (maximised, less 6, less
// its frame), its half 635. A place's limit is its room in pixels over the
// width of a character of running text in its font (measured over the
// Hungarian and English texts of the place, blanks included; the wider of
// the two), rounded down, and never below the length of the Hungarian text
// that the place shows whole today. A text is counted in Unicode code
// points, {n} as written. The message boxes wrap their long lines, so their
// texts are limited only so that a box stays on the screen.
//
//   instruction lines  x 10 to 10 short of the right edge: 1250 px,
//                      Times 40/15, 16.3 px a character (English;
//                      Hungarian 15.8)                                -> 76
//   question.1         from half - 320 (x 315) to 10 short of the
//                      edge: 945 px, Times 35/20, 22 px a character   -> 43
//   question.2         from half - 220 (x 415): 845 px                -> 38
//   feedback           from half - 120 (x 515): 745 px                -> 33
//   buttons            130 dialog units of the dialog's 8-point font
//                      (195 px) less the edges: 189 px, Times 35/13,
//                      13.6 px a character                            -> 13
//   labels             45 and 55 dialog units (67 and 82 px) less the
//                      edges, the dialog font at about 5 px a
//                      character: 12 and 15, the Hungarian 16         -> 12, 16
//   status bar parts   100 px less the edges, the status bar's 8-point
//                      font at about 5.8 px a character               -> 16
//   window titles      the title bar, about 7 px a character, less the
//                      icon and the buttons                           -> 60
//   title picture      the dialog is 580 dialog units (870 px) wide:
//                      from the picture's margin of 55 px to 20 short
//                      of the dialog's edge, 795 px, at 20.5 (title.1)
//                      and 12.7 px (title.2) a character              -> 38, 62
//   message captions   a box's caption                                -> 60
//   message lines      one paragraph of a box                         -> 400
//   usage hints        one line of the hints' box                     -> 80
constexpr std::size_t kLineRoom = 76;
constexpr std::size_t kQuestion1Room = 43;
constexpr std::size_t kQuestion2Room = 38;
constexpr std::size_t kFeedback = 33;
constexpr std::size_t kButton = 13;
constexpr std::size_t kParticipantLabel = 12;
constexpr std::size_t kExperimenterLabel = 16;
constexpr std::size_t kStatusPart = 16;
constexpr std::size_t kWindowTitle = 60;
constexpr std::size_t kTitleLine1 = 38;
constexpr std::size_t kTitleLine2 = 62;
constexpr std::size_t kCaption = 60;
constexpr std::size_t kParagraph = 400;
constexpr std::size_t kHintLine = 80;

struct TextEntry {
  TextId id;
  std::string_view key;
  std::size_t limit;
  bool has_number;
};

constexpr std::array<TextEntry, kTextCount> kTextTable{{
    {TextId::DialogStart, "dialog.button.start", kButton, false},
    {TextId::DialogHints, "dialog.button.hints", kButton, false},
    {TextId::DialogExit, "dialog.button.exit", kButton, false},
    {TextId::DialogParticipantLabel, "dialog.label.participant",
     kParticipantLabel, false},
    {TextId::DialogExperimenterLabel, "dialog.label.experimenter",
     kExperimenterLabel, false},
    {TextId::HintsCaption, "hints.caption", kCaption, false},
    {TextId::Hints1, "hints.1", kHintLine, false},
    {TextId::Hints2, "hints.2", kHintLine, false},
    {TextId::Hints3, "hints.3", kHintLine, false},
    {TextId::Hints4, "hints.4", kHintLine, false},
    {TextId::Hints5, "hints.5", kHintLine, false},
    {TextId::Hints6, "hints.6", kHintLine, false},
    {TextId::Hints7, "hints.7", kHintLine, false},
    {TextId::Hints8, "hints.8", kHintLine, false},
    {TextId::Hints9, "hints.9", kHintLine, false},
    {TextId::ParticipantCaption, "refusal.participant.caption", kCaption,
     false},
    {TextId::ParticipantSeparator, "refusal.participant.separator", kParagraph,
     false},
    {TextId::ParticipantControl, "refusal.participant.control", kParagraph,
     false},
    {TextId::ParticipantReserved, "refusal.participant.reserved", kParagraph,
     false},
    {TextId::ParticipantTrailing, "refusal.participant.trailing", kParagraph,
     false},
    {TextId::ParticipantFormula, "refusal.participant.formula", kParagraph,
     false},
    {TextId::ParticipantUnmappable, "refusal.participant.unmappable",
     kParagraph, false},
    {TextId::ExperimenterCaption, "refusal.experimenter.caption", kCaption,
     false},
    {TextId::ExperimenterControl, "refusal.experimenter.control", kParagraph,
     false},
    {TextId::ExperimenterFormula, "refusal.experimenter.formula", kParagraph,
     false},
    {TextId::ExperimenterUnmappable, "refusal.experimenter.unmappable",
     kParagraph, false},
    {TextId::SoundsCaption, "refusal.sounds.caption", kCaption, false},
    {TextId::SoundsIntro, "refusal.sounds.intro", kParagraph, false},
    {TextId::SoundsHint, "refusal.sounds.hint", kParagraph, false},
    {TextId::OpenFailedCaption, "refusal.open.caption", kCaption, false},
    {TextId::OpenFailedIntro, "refusal.open.intro", kParagraph, false},
    {TextId::NotStarted, "refusal.not_started", kParagraph, false},
    {TextId::InstructionTitle, "window.instructions", kWindowTitle, false},
    {TextId::Welcome1, "welcome.1", kLineRoom, false},
    {TextId::Welcome2, "welcome.2", kLineRoom, false},
    {TextId::Welcome3, "welcome.3", kLineRoom, false},
    {TextId::Welcome4, "welcome.4", kLineRoom, false},
    {TextId::Welcome5, "welcome.5", kLineRoom, false},
    {TextId::Welcome6, "welcome.6", kLineRoom, false},
    {TextId::WelcomeLast, "welcome.last", kLineRoom, false},
    {TextId::Notice1, "notice.1", kLineRoom, false},
    {TextId::Notice2, "notice.2", kLineRoom, false},
    {TextId::Notice3, "notice.3", kLineRoom, false},
    {TextId::NoticeLast, "notice.last", kLineRoom, false},
    {TextId::Farewell1, "farewell.1", kLineRoom, false},
    {TextId::Farewell2, "farewell.2", kLineRoom, false},
    {TextId::Farewell3, "farewell.3", kLineRoom, false},
    {TextId::FarewellLast, "farewell.last", kLineRoom, false},
    {TextId::ExperimentTitle, "window.experiment", kWindowTitle, false},
    {TextId::Question1, "question.1", kQuestion1Room, false},
    {TextId::Question2, "question.2", kQuestion2Room, false},
    {TextId::FeedbackCorrect, "feedback.correct", kFeedback, false},
    {TextId::FeedbackWrong, "feedback.wrong", kFeedback, false},
    {TextId::StatusPhase, "status.phase", kStatusPart, true},
    {TextId::StatusBlockLength, "status.block_length", kStatusPart, true},
    {TextId::StatusTrial, "status.trial", kStatusPart, true},
    {TextId::StatusCorrectCount, "status.correct_count", kStatusPart, true},
    {TextId::IncompleteCaption, "end.incomplete.caption", kCaption, false},
    {TextId::IncompleteText, "end.incomplete.text", kParagraph, false},
    {TextId::UnwrittenLabel, "end.unwritten", kParagraph, false},
    {TextId::UnwrittenMore, "end.unwritten.more", kParagraph, true},
    {TextId::TitleLine1, "title.1", kTitleLine1, false},
    {TextId::TitleLine2, "title.2", kTitleLine2, false},
}};

constexpr bool TableInOrder() {
  for (std::size_t i = 0; i < kTextTable.size(); ++i) {
    if (static_cast<std::size_t>(kTextTable[i].id) != i) return false;
  }
  return true;
}
static_assert(TableInOrder(), "one entry per TextId, in the enum's order");

const TextEntry& EntryFor(TextId id) {
  return kTextTable[static_cast<std::size_t>(id)];
}

void Set(Language& language, TextId id, std::string text) {
  language.texts[static_cast<std::size_t>(id)] = std::move(text);
}

// A text of texts.h in UTF-8.
std::string Utf8(std::string_view cp1250) { return Cp1250ToUtf8(cp1250); }

Language MakeHungarian() {
  using namespace texts;
  Language hu;
  hu.code = "hu";
  hu.name = "magyar";
  hu.font = "Times";
  hu.left_keys = U"gx";
  hu.right_keys = U"hm";
  const std::string n(kNumberPlaceholder);
  Set(hu, TextId::DialogStart, Utf8(kButtonNewExamination));
  Set(hu, TextId::DialogHints, Utf8(kButtonUsageHints));
  Set(hu, TextId::DialogExit, Utf8(kButtonExit));
  Set(hu, TextId::DialogParticipantLabel, Utf8(kLabelParticipant));
  Set(hu, TextId::DialogExperimenterLabel, Utf8(kLabelExperimenter));
  Set(hu, TextId::HintsCaption, Utf8(kUsageHintsCaption));
  // The hints' nine lines, each ending in CR LF.
  std::string_view hints = kUsageHints;
  for (std::size_t line = 0; line < 9; ++line) {
    const std::size_t end = hints.find("\r\n");
    Set(hu,
        static_cast<TextId>(static_cast<std::size_t>(TextId::Hints1) + line),
        Utf8(hints.substr(0, end)));
    hints.remove_prefix(end + 2);
  }
  Set(hu, TextId::ParticipantCaption, Utf8(kBadNameCaption));
  Set(hu, TextId::ParticipantSeparator, Utf8(kBadNameSeparator));
  Set(hu, TextId::ParticipantControl, Utf8(kBadNameControl));
  Set(hu, TextId::ParticipantReserved, Utf8(kBadNameReserved));
  Set(hu, TextId::ParticipantTrailing, Utf8(kBadNameTrailing));
  Set(hu, TextId::ParticipantFormula, Utf8(kBadNameFormula));
  Set(hu, TextId::ParticipantUnmappable, Utf8(kBadNameUnmappable));
  Set(hu, TextId::ExperimenterCaption, Utf8(kBadExperimenterCaption));
  Set(hu, TextId::ExperimenterControl, Utf8(kBadExperimenterControl));
  Set(hu, TextId::ExperimenterFormula, Utf8(kBadExperimenterFormula));
  Set(hu, TextId::ExperimenterUnmappable, Utf8(kBadExperimenterUnmappable));
  Set(hu, TextId::SoundsCaption, Utf8(kMissingSoundsCaption));
  Set(hu, TextId::SoundsIntro, Utf8(kMissingSoundsIntro));
  Set(hu, TextId::SoundsHint, Utf8(kMissingSoundsHint));
  Set(hu, TextId::OpenFailedCaption, Utf8(kOpenFailedCaption));
  Set(hu, TextId::OpenFailedIntro, Utf8(kOpenFailedIntro));
  Set(hu, TextId::NotStarted, Utf8(kNotStarted));
  Set(hu, TextId::InstructionTitle, Utf8(kInstructionTitle));
  Set(hu, TextId::Welcome1, Utf8(kWelcome1));
  Set(hu, TextId::Welcome2, Utf8(kWelcome2));
  Set(hu, TextId::Welcome3, Utf8(kWelcome3));
  Set(hu, TextId::Welcome4, Utf8(kWelcome4));
  Set(hu, TextId::Welcome5, Utf8(kWelcome5));
  Set(hu, TextId::Welcome6, Utf8(kWelcome6));
  Set(hu, TextId::WelcomeLast, Utf8(kPressLeftWhenReady));
  Set(hu, TextId::Notice1, Utf8(kNotice1));
  Set(hu, TextId::Notice2, Utf8(kNotice2));
  Set(hu, TextId::Notice3, Utf8(kNotice3));
  Set(hu, TextId::NoticeLast, Utf8(kPressLeftWhenReady));
  Set(hu, TextId::Farewell1, Utf8(kFarewell1));
  Set(hu, TextId::Farewell2, Utf8(kFarewell2));
  Set(hu, TextId::Farewell3, Utf8(kFarewell3));
  Set(hu, TextId::FarewellLast, Utf8(kFarewell4));
  Set(hu, TextId::ExperimentTitle, Utf8(kExperimentTitle));
  Set(hu, TextId::Question1, Utf8(kQuestion1));
  Set(hu, TextId::Question2, Utf8(kQuestion2));
  Set(hu, TextId::FeedbackCorrect, Utf8(kCorrectText));
  Set(hu, TextId::FeedbackWrong, Utf8(kWrongText));
  Set(hu, TextId::StatusPhase, n + Utf8(kStatusPhaseSuffix));
  Set(hu, TextId::StatusBlockLength, n + Utf8(kStatusBlockLengthSuffix));
  Set(hu, TextId::StatusTrial, "Trial" + n + " ");
  Set(hu, TextId::StatusCorrectCount, n + Utf8(kStatusCorrectCountSuffix));
  Set(hu, TextId::IncompleteCaption, Utf8(kIncompleteCaption));
  Set(hu, TextId::IncompleteText, Utf8(kIncompleteText));
  Set(hu, TextId::UnwrittenLabel, Utf8(kUnwrittenLabel));
  Set(hu, TextId::UnwrittenMore,
      Utf8(kUnwrittenMoreOpening) + n + Utf8(kUnwrittenMoreClosing));
  // The title picture's lines, as the picture shows them.
  // "hallási ekvivalencia-tanulás"
  Set(hu, TextId::TitleLine1,
      Utf8("hall\xE1"
           "si ekvivalencia-tanul\xE1"
           "s"));
  // "kísérleti program · V1.1"
  Set(hu, TextId::TitleLine2,
      Utf8("k\xED"
           "s\xE9"
           "rleti program \xB7"
           " V1.1"));
  return hu;
}

Language MakeEnglish() {
  Language en;
  en.code = "en";
  en.name = "English";
  en.font = "Times New Roman";
  en.left_keys = U"gx";
  en.right_keys = U"hm";
  const auto set = [&en](TextId id, std::string_view text) {
    Set(en, id, std::string(text));
  };
  set(TextId::DialogStart, "New session");
  set(TextId::DialogHints, "Help");
  set(TextId::DialogExit, "Exit");
  set(TextId::DialogParticipantLabel, "Participant:");
  set(TextId::DialogExperimenterLabel, "Experimenter:");
  set(TextId::HintsCaption, "Notes on use");
  set(TextId::Hints1, "The LEFT key is the letter x or g,");
  set(TextId::Hints2, "the RIGHT key is the letter m or h.");
  set(TextId::Hints3, "A language file can name other keys.");
  set(TextId::Hints4, "The experimenter's name need only be typed once:");
  set(TextId::Hints5, "it is kept in the file aa.cfg.");
  set(TextId::Hints6, "Everything recorded, the answers included,");
  set(TextId::Hints7, "goes into the file Kelora_xxxx, where xxxx is");
  set(TextId::Hints8, "the participant's name. The file also holds");
  set(TextId::Hints9, "the reaction times, in milliseconds.");
  set(TextId::ParticipantCaption, "Invalid participant name");
  set(TextId::ParticipantSeparator,
      "The participant's name cannot contain \\, / or :, because the name "
      "becomes part of the result file's name.");
  set(TextId::ParticipantControl,
      "The participant's name cannot contain a control character (a tab, "
      "for example).");
  set(TextId::ParticipantReserved,
      "The participant's name cannot contain any of the characters "
      "* ? \" < > |, because the name becomes part of the result file's "
      "name.");
  set(TextId::ParticipantTrailing,
      "The participant's name (its first 39 characters, which go into the "
      "result file's name) cannot end with a dot or a space.");
  set(TextId::ParticipantFormula,
      "The participant's name cannot begin with =, +, - or @, because "
      "spreadsheet programs would read it as a formula.");
  set(TextId::ParticipantUnmappable,
      "The participant's name contains a character that the result file "
      "cannot hold:");
  set(TextId::ExperimenterCaption, "Invalid experimenter name");
  set(TextId::ExperimenterControl,
      "The experimenter's name cannot contain a control character (a tab, "
      "for example).");
  set(TextId::ExperimenterFormula,
      "The experimenter's name cannot begin with =, +, - or @, because "
      "spreadsheet programs would read it as a formula.");
  set(TextId::ExperimenterUnmappable,
      "The experimenter's name contains a character that the result file "
      "cannot hold:");
  set(TextId::SoundsCaption, "Sound files missing");
  set(TextId::SoundsIntro,
      "The following sound files are missing from the working folder, or "
      "cannot be read:");
  set(TextId::SoundsHint,
      "The program's bundle has the eight demonstration sounds (1.wav ... "
      "8.wav) in its hangok\\ folder: copy the missing files from there into "
      "the working folder (when the program is started by a double-click, "
      "that is the folder of kelora.exe), or put your own sounds there under "
      "the same names.");
  set(TextId::OpenFailedCaption, "Cannot open the result file");
  set(TextId::OpenFailedIntro,
      "The result file can neither be opened nor created:");
  set(TextId::NotStarted, "The session has not started.");
  set(TextId::InstructionTitle, "Instructions");
  set(TextId::Welcome1, "Welcome to our study!");
  set(TextId::Welcome2,
      "Over the next few minutes you will hear sequences of tones,");
  set(TextId::Welcome3,
      "some higher and some lower, each belonging to the LEFT or RIGHT key.");
  set(TextId::Welcome4,
      "Your task is to work out which side each sequence belongs to.");
  set(TextId::Welcome5, "At first you will have to guess.");
  set(TextId::Welcome6, "(The LEFT key is x or g, the RIGHT key is m or h.)");
  set(TextId::WelcomeLast, "When you are ready, please press the LEFT key.");
  set(TextId::Notice1, "Well done so far!");
  set(TextId::Notice2, "From now on, we will NOT tell you");
  set(TextId::Notice3, "whether your choice was right.");
  set(TextId::NoticeLast, "When you are ready, please press the LEFT key.");
  set(TextId::Farewell1, "You have reached the end of the study.");
  set(TextId::Farewell2, "Thank you for taking part!");
  set(TextId::Farewell3,
      "Please let the experimenter know that you have finished.");
  set(TextId::FarewellLast, "Please press the LEFT key to close the program.");
  set(TextId::ExperimentTitle, "Kelora V1.1 experiment software");
  set(TextId::Question1, "Which side does this sound belong to?");
  set(TextId::Question2, "LEFT or RIGHT?");
  set(TextId::FeedbackCorrect, "Correct!");
  set(TextId::FeedbackWrong, "Incorrect!");
  set(TextId::StatusPhase, "Phase {n}");
  set(TextId::StatusBlockLength, "Block of {n}");
  set(TextId::StatusTrial, "Trial {n}");
  set(TextId::StatusCorrectCount, "In a row: {n}");
  set(TextId::IncompleteCaption, "Incomplete result file");
  set(TextId::IncompleteText,
      "Not everything could be written to the result file (the disk may be "
      "full, or another program may have locked or deleted the file). The "
      "result file is incomplete:");
  set(TextId::UnwrittenLabel, "Not written to the file:");
  set(TextId::UnwrittenMore, "(and {n} more)");
  set(TextId::TitleLine1, "auditory acquired equivalence");
  set(TextId::TitleLine2, "experiment software \xC2\xB7 V1.1");
  return en;
}

}  // namespace

std::array<TextId, kTextCount> AllTextIds() {
  std::array<TextId, kTextCount> ids{};
  for (std::size_t i = 0; i < kTextCount; ++i) ids[i] = kTextTable[i].id;
  return ids;
}

std::string_view TextKey(TextId id) { return EntryFor(id).key; }

std::optional<TextId> TextIdForKey(std::string_view key) {
  const auto it =
      std::find_if(kTextTable.begin(), kTextTable.end(),
                   [key](const TextEntry& entry) { return entry.key == key; });
  if (it == kTextTable.end()) return std::nullopt;
  return it->id;
}

std::size_t TextLimit(TextId id) { return EntryFor(id).limit; }

bool TextHasNumber(TextId id) { return EntryFor(id).has_number; }

std::string WithNumber(std::string_view text, std::string_view number) {
  std::string out(text);
  const std::size_t at = out.find(kNumberPlaceholder);
  if (at != std::string::npos) {
    out.replace(at, kNumberPlaceholder.size(), number);
  }
  return out;
}

const Language& HungarianLanguage() {
  static const Language language = MakeHungarian();
  return language;
}

const Language& EnglishLanguage() {
  static const Language language = MakeEnglish();
  return language;
}

}  // namespace kelora
