// language_texts_test.cpp - the texts that the shell joins from a language:
// in Hungarian they are today's code page 1250 texts letter for letter (so
// that the windows show what they always have), in another language the
// language's own pieces with the numbers and names in their places.
#include "language_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_page_1250_utf8.h"
#include "incomplete_warning.h"
#include "layout.h"
#include "missing_sounds.h"

namespace kelora::shell {
namespace {

// Expected texts here are held in code page 1250 while the language functions answer in UTF-8, so
// the expected side passes through this before it is compared.
std::string Utf8(std::string_view cp1250) { return Cp1250ToUtf8(cp1250); }

// A language whose every text is its own key, but for the texts set here.
Language KeyLanguage() {
  Language language;
  language.code = "xx";
  for (TextId id : AllTextIds()) {
    // An id's number is its index in the texts array. With the key as the text, an expected string
    // can be spelled from keys, and a failure shows which id was looked up.
    language.texts[static_cast<std::size_t>(id)] = std::string(TextKey(id));
  }
  return language;
}

void Set(Language& language, TextId id, std::string text) {
  language.texts[static_cast<std::size_t>(id)] = std::move(text);
}

TEST(LanguageTexts, UsageHintsAreTheNineLinesEachEndingInCrLf) {
  EXPECT_EQ(UsageHintsText(HungarianLanguage()), Utf8(texts::kUsageHints));
  std::string expected;
  // The keys count from 1, and the ninth line ends in CR LF like the others, so the whole text
  // ends in one.
  for (int line = 1; line <= 9; ++line) {
    expected += "hints." + std::to_string(line) + "\r\n";
  }
  EXPECT_EQ(UsageHintsText(KeyLanguage()), expected);
}

struct StatusCase {
  std::uint32_t phase_index, block_length, consecutive_correct, trial_number,
      stimulus;
  char side;
};

// The trial numbers run from one digit to four and the counts from one digit to two, so that
// padding shows at each width. Both sides, 'l' and 'r', occur.
constexpr StatusCase kStatusCases[] = {
    {0, 4, 0, 1, 1, 'r'},
    {2, 6, 5, 17, 3, 'r'},
    {5, 12, 11, 123, 7, 'l'},
    {6, 48, 0, 9999, 8, 'r'},
};

TEST(LanguageTexts, StatusPartsInHungarianAreTheFieldsLetterForLetter) {
  for (const StatusCase& c : kStatusCases) {
    SCOPED_TRACE(c.trial_number);
    const StatusFields fields =
        BuildStatusFields(c.phase_index, c.block_length, c.consecutive_correct,
                          c.trial_number, c.stimulus, c.side);
    const std::array<std::string, 5> parts =
        StatusTexts(HungarianLanguage(), fields);
    // The fields hold code page 1250 bytes, hence the conversion. The part's index is printed on
    // failure because several parts are compared under one trace.
    for (std::size_t part = 0; part < parts.size(); ++part) {
      EXPECT_EQ(parts[part], Utf8(fields.part[part].view())) << part;
    }
  }
}

TEST(LanguageTexts, StatusPartsPutTheNumbersInTheLanguagesLabels) {
  Language language = KeyLanguage();
  Set(language, TextId::StatusPhase, "Phase {n}");
  Set(language, TextId::StatusBlockLength, "Block: {n}");
  Set(language, TextId::StatusTrial, "Trial{n}.");
  Set(language, TextId::StatusCorrectCount, "{n} right");
  const std::array<std::string, 5> parts =
      StatusTexts(language, BuildStatusFields(5, 12, 7, 123, 7, 'l'));
  // The numbers bring their own padding, which is why the label "Trial{n}." needs no space: 123
  // arrives as " 123" and gives "Trial 123.", and 7 arrives as " 7" and gives " 7 right". The
  // phase index counts from 0, so 5 is shown as 6. The stimulus and side, "7,l ", have no label to
  // fill.
  EXPECT_EQ(parts,
            (std::array<std::string, 5>{"Phase 6", "Block: 12", "Trial 123.",
                                        "7,l ", " 7 right"}));
}

TEST(LanguageTexts, IncompleteWarningInHungarianIsTodaysText) {
  std::string eleven;
  // Taking n modulo 10 keeps the lines equally wide: n = 10 gives "10", and n = 11 gives "11" as n
  // = 1 does.
  for (int n = 1; n <= 11; ++n)
    eleven += "Trial  1" + std::to_string(n % 10) + " 1,r r 1    1532\r\n";
  // Nothing unwritten, a text that begins in the middle of a line, one with a letter outside
  // ASCII, and eleven lines, which are more than the warning lists.
  const std::string unwritten_cases[] = {
      "", "   500\r\nTrial   2 4,l ",
      "\r\nKelora - Acq. Equiv.\r\nSubject ID: \xD5z\r\n", eleven};
  for (const std::string& unwritten : unwritten_cases) {
    SCOPED_TRACE(unwritten);
    // The language's function is given UTF-8 and the other one code page 1250. Converting the
    // arguments first or the result afterwards must come to the same text.
    EXPECT_EQ(IncompleteWarningText(HungarianLanguage(), Utf8("Kelora_\xD5z"),
                                    Utf8(unwritten)),
              Utf8(IncompleteWarningText("Kelora_\xD5z", unwritten)));
  }
}

TEST(LanguageTexts, IncompleteWarningCountsTheLinesLeftOutInTheLanguage) {
  Language language = KeyLanguage();
  Set(language, TextId::UnwrittenMore, "({n} more lines)");
  std::string ten;
  // Ten lines against a count of two left out means that eight are listed. The CR LF after the
  // tenth line must not count as an eleventh, or the warning would say 3.
  for (int n = 0; n < 10; ++n) ten += "Trial   " + std::to_string(n) + "\r\n";
  // The bytes D0 96 are one Cyrillic letter in UTF-8, which code page 1250 doesn't have, so the
  // name must come through without a detour by that code page.
  const std::string text =
      IncompleteWarningText(language, "Kelora_\xD0\x96", ten);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "end.incomplete.text");
  EXPECT_NE(text.find("\r\n\r\nKelora_\xD0\x96\r\n\r\nend.unwritten\r\n"),
            std::string::npos)
      << text;
  // Taking what follows the last CR LF also proves that the count closes the text with no line end
  // after it.
  EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), "(2 more lines)");
}

TEST(LanguageTexts, MissingSoundsInHungarianIsTodaysText) {
  const std::vector<std::string> missing{"2.wav", "7.wav"};
  EXPECT_EQ(MissingSoundsText(HungarianLanguage(), missing),
            Utf8(MissingSoundsText(missing)));
  // The keys lay the structure bare: intro, names, hint and refusal are parted by an empty line,
  // the names by a single CR LF.
  EXPECT_EQ(MissingSoundsText(KeyLanguage(), missing),
            "refusal.sounds.intro\r\n\r\n2.wav\r\n7.wav\r\n\r\n"
            "refusal.sounds.hint\r\n\r\nrefusal.not_started");
}

// Each line of an instruction screen is drawn from the language's text of
// its id: in Hungarian that is the line's own bytes.
TEST(LanguageTexts, InstructionLinesInHungarianAreTheScreensBytes) {
  for (InfoScreen screen : {InfoScreen::Welcome, InfoScreen::FeedbackOffNotice,
                            InfoScreen::Farewell}) {
    SCOPED_TRACE(static_cast<int>(screen));
    const ScreenText text = ScreenFor(screen);
    // A screen line carries both its bytes and the id of its text, so a wording changed in only
    // one of the two places fails here. The line's y tells which one it was.
    for (const ScreenLine& line : text.body) {
      EXPECT_EQ(HungarianLanguage().Text(line.id), Utf8(line.text)) << line.y;
    }
    EXPECT_EQ(HungarianLanguage().Text(text.last.id), Utf8(text.last.text));
  }
}

}  // namespace
}  // namespace kelora::shell
