// texts_test.cpp - every program text of texts.h, byte for byte: its length
// in code page 1250 and the letters it reads as.
#include "texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace kelora::texts {
namespace {

// The code page 1250 bytes of the Hungarian accented letters, as UTF-8.
// Any other byte above 0x7F is no letter our texts may hold.
std::string Cp1250LetterAsUtf8(unsigned char byte) {
  switch (byte) {
    case 0xE1:
      return "á";
    case 0xE9:
      return "é";
    case 0xED:
      return "í";
    case 0xF3:
      return "ó";
    case 0xF6:
      return "ö";
    case 0xF5:
      return "ő";
    case 0xFA:
      return "ú";
    case 0xFC:
      return "ü";
    case 0xFB:
      return "ű";
    case 0xC1:
      return "Á";
    case 0xC9:
      return "É";
    case 0xCD:
      return "Í";
    case 0xD3:
      return "Ó";
    case 0xD6:
      return "Ö";
    case 0xD5:
      return "Ő";
    case 0xDA:
      return "Ú";
    case 0xDC:
      return "Ü";
    case 0xDB:
      return "Ű";
    default: {
      char unknown[8];
      std::snprintf(unknown, sizeof unknown, "<%02X>", byte);
      return unknown;
    }
  }
}

std::string ReadAsUtf8(std::string_view cp1250) {
  std::string utf8;
  for (char c : cp1250) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += Cp1250LetterAsUtf8(byte);
    }
  }
  return utf8;
}

struct TextCase {
  const char* name;
  std::string_view text;
  std::size_t length;
  const char* reads;  // UTF-8
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  return out << c.name;
}

class ProgramText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProgramText, LengthAndLetters) {
  const TextCase& c = GetParam();
  EXPECT_EQ(c.text.size(), c.length);
  EXPECT_EQ(ReadAsUtf8(c.text), c.reads);
  // Handed to the "A" functions that read up to a zero byte, too.
  EXPECT_EQ(c.text.data()[c.text.size()], '\0');
}

const TextCase kStatusBarTexts[] = {
    {"StatusPhaseSuffix", kStatusPhaseSuffix, 6, ".fázis"},
    {"StatusBlockLengthSuffix", kStatusBlockLengthSuffix, 11, "-szorzószám"},
    {"StatusCorrectCountSuffix", kStatusCorrectCountSuffix, 13,
     "-összjóválasz"},
};
INSTANTIATE_TEST_SUITE_P(StatusBar, ProgramText,
                         ::testing::ValuesIn(kStatusBarTexts));

const TextCase kSignInTexts[] = {
    {"ButtonNewExamination", kButtonNewExamination, 12, "Új vizsgálat"},
    {"ButtonUsageHints", kButtonUsageHints, 11, "Tájékoztató"},
    {"ButtonExit", kButtonExit, 7, "Kilépés"},
    {"LabelParticipant", kLabelParticipant, 11, "Alany neve:"},
    {"LabelExperimenter", kLabelExperimenter, 16, "A vizsgáló neve:"},
    {"UsageHintsCaption", kUsageHintsCaption, 29,
     "Általános használati tanácsok"},
};
INSTANTIATE_TEST_SUITE_P(SignInDialog, ProgramText,
                         ::testing::ValuesIn(kSignInTexts));

const TextCase kWelcomeTexts[] = {
    {"InstructionTitle", kInstructionTitle, 17, " - Tájékoztatás -"},
    {"Welcome1", kWelcome1, 27, "Üdvözöljük vizsgálatunkban!"},
    {"Welcome2", kWelcome2, 72,
     "A következő percekben különböző magasságú hangsorokat játszunk le "
     "Önnek,"},
    {"Welcome3", kWelcome3, 56,
     "ahelyek a jobb vagy a bal oldali billentyűhöz tartoznak."},
    {"Welcome4", kWelcome4, 67,
     "A feladata eldönteni, hogy melyik hangsor melyik oldalhoz tartozik."},
    {"Welcome5", kWelcome5, 30, "Kezdetben tippelnie kell majd."},
    {"Welcome6", kWelcome6, 1, " "},
    {"PressLeftWhenReady", kPressLeftWhenReady, 47,
     "Kérjük, nyomja meg a BAL gombot, ha készen áll!"},
};
INSTANTIATE_TEST_SUITE_P(WelcomeScreen, ProgramText,
                         ::testing::ValuesIn(kWelcomeTexts));

const TextCase kNoticeTexts[] = {
    {"Notice1", kNotice1, 23, "Eddig remekül csinálta!"},
    {"Notice2", kNotice2, 32, "A továbbiakban NEM mutatjuk meg,"},
    {"Notice3", kNotice3, 27, "hogy helyesen választott-e."},
};
INSTANTIATE_TEST_SUITE_P(FeedbackOffNotice, ProgramText,
                         ::testing::ValuesIn(kNoticeTexts));

const TextCase kFarewellTexts[] = {
    {"Farewell1", kFarewell1, 24, "Vizsgálatunk végére ért!"},
    {"Farewell2", kFarewell2, 24, "Köszönjük a részvételét!"},
    {"Farewell3", kFarewell3, 44,
     "Kérjük, jelezze a vizsgálónak, hogy végzett!"},
    {"Farewell4", kFarewell4, 45,
     "Kérjük, nyomja meg a BAL gombot a kilépéshez!"},
};
INSTANTIATE_TEST_SUITE_P(FarewellScreen, ProgramText,
                         ::testing::ValuesIn(kFarewellTexts));

const TextCase kExperimentTexts[] = {
    {"ExperimentTitle", kExperimentTitle, 29, "Kelora V1.1 kísérleti program"},
    {"Question1", kQuestion1, 32, "Melyik oldal tartozik a hanghoz?"},
    {"Question2", kQuestion2, 18, "A BAL vagy a JOBB?"},
    {"CorrectText", kCorrectText, 7, "Helyes!"},
    {"WrongText", kWrongText, 10, "Helytelen!"},
};
INSTANTIATE_TEST_SUITE_P(ExperimentWindow, ProgramText,
                         ::testing::ValuesIn(kExperimentTexts));

const TextCase kUsageHintsTexts[] = {
    {"UsageHints", kUsageHints, 356,
     " A BAL gomb az x vagy a g betű,\r\n"
     "a JOBB gomb az m vagy a h betű\r\n"
     "Kívánság szerint ezek áthelyezhetők.\r\n"
     "A vizsgáló nevét elegendő egyszer megváltoztatni,\r\n"
     "mivel a név az aa.cfg file-ban tárolódik.\r\n"
     "A tárolt adatok, így az alany válaszai\r\n"
     "a Kelora_xxxx file-ba kerulnek, ahol xxxx\r\n"
     "a vizsgált alany neve. Ez tartalmazza a\r\n"
     "reakcióidőt is, ms-ban kifejezve.\r\n"},
};
INSTANTIATE_TEST_SUITE_P(UsageHints, ProgramText,
                         ::testing::ValuesIn(kUsageHintsTexts));

const TextCase kRefusalTexts[] = {
    {"BadExperimenterCaption", kBadExperimenterCaption, 17,
     "Hibás vizsgálónév"},
    {"BadExperimenterControl", kBadExperimenterControl, 71,
     "A vizsgáló neve nem tartalmazhat vezérlőkaraktert (például "
     "tabulátort)."},
    {"BadNameUnmappable", kBadNameUnmappable, 113,
     "Az alany neve olyan karaktert tartalmaz, amely az eredményfájl "
     "közép-európai (1250-es) kódlapjában nem írható le:"},
    {"BadNameFormula", kBadNameFormula, 94,
     "Az alany neve nem kezdődhet =, +, - vagy @ jellel, mert a "
     "táblázatkezelők képletként olvassák."},
    {"BadExperimenterFormula", kBadExperimenterFormula, 96,
     "A vizsgáló neve nem kezdődhet =, +, - vagy @ jellel, mert a "
     "táblázatkezelők képletként olvassák."},
    {"BadExperimenterUnmappable", kBadExperimenterUnmappable, 115,
     "A vizsgáló neve olyan karaktert tartalmaz, amely az eredményfájl "
     "közép-európai (1250-es) kódlapjában nem írható le:"},
    {"MissingSoundsCaption", kMissingSoundsCaption, 18, "Hiányzó hangfájlok"},
    {"MissingSoundsIntro", kMissingSoundsIntro, 74,
     "A következő hangfájlok hiányoznak a munkakönyvtárból, vagy nem "
     "olvashatók:"},
    {"MissingSoundsHint", kMissingSoundsHint, 247,
     "A program csomagjában a hangok\\ mappában van a nyolc bemutató hang "
     "(1.wav ... 8.wav): másolja onnan a hiányzó fájlokat a munkakönyvtárba "
     "(dupla kattintással indítva ez a kelora.exe mappája), vagy tegye oda a "
     "saját hangjait ugyanezekkel a nevekkel."},
    {"NotStarted", kNotStarted, 26, "A vizsgálat nem indult el."},
};
INSTANTIATE_TEST_SUITE_P(Refusals, ProgramText,
                         ::testing::ValuesIn(kRefusalTexts));

const TextCase kIncompleteTexts[] = {
    {"IncompleteCaption", kIncompleteCaption, 20, "Hiányos eredményfájl"},
    {"IncompleteText", kIncompleteText, 156,
     "Az eredményfájlba nem sikerült minden adatot beírni (például megtelt a "
     "lemez, vagy egy másik program zárolta vagy törölte a fájlt). Az "
     "eredményfájl hiányos:"},
    {"UnwrittenLabel", kUnwrittenLabel, 24, "Ami nem került a fájlba:"},
    {"UnwrittenMoreOpening", kUnwrittenMoreOpening, 12, "(és további "},
    {"UnwrittenMoreClosing", kUnwrittenMoreClosing, 5, " sor)"},
};
INSTANTIATE_TEST_SUITE_P(IncompleteWarning, ProgramText,
                         ::testing::ValuesIn(kIncompleteTexts));

// The letters that code page 1252 (and a UTF-8 editor) would get wrong.
struct ByteCase {
  const char* letter;
  std::string_view text;
  std::size_t index;
  unsigned char byte;
};

TEST(ProgramTextBytes, AccentedLettersAreCp1250) {
  const ByteCase cases[] = {
      {"ő in következő", kWelcome2, 10, 0xF5},
      {"ű in billentyűhöz", kWelcome3, 41, 0xFB},
      {"Ö in Önnek", kWelcome2, 66, 0xD6},
      {"Ú in Új", kButtonNewExamination, 0, 0xDA},
      {"Á in Általános", kUsageHintsCaption, 0, 0xC1},
      {"Ü in Üdvözöljük", kWelcome1, 0, 0xDC},
      {"ű in betű", kUsageHints, 29, 0xFB},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.letter);
    ASSERT_LT(c.index, c.text.size());
    EXPECT_EQ(static_cast<unsigned char>(c.text[c.index]), c.byte);
  }
}

TEST(ProgramTextBytes, UsageHintsAreNineCrLfLines) {
  std::size_t line_ends = 0;
  for (std::size_t i = 0; i < kUsageHints.size(); ++i) {
    if (kUsageHints[i] == '\n') {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(kUsageHints[i - 1], '\r') << "at byte " << i;
      ++line_ends;
    }
  }
  EXPECT_EQ(line_ends, 9u);
  EXPECT_EQ(std::count(kUsageHints.begin(), kUsageHints.end(), '\r'), 9);
  EXPECT_TRUE(kUsageHints.ends_with("\r\n"));
  EXPECT_EQ(kUsageHints.front(), ' ');
}

}  // namespace
}  // namespace kelora::texts
