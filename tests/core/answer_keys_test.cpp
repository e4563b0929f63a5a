// answer_keys_test.cpp - what a key press means: the answer keys by their
// characters on a Latin layout, by their places on the keyboard on a layout
// without Latin letters, a language's own keys, Esc, repeats, and one answer
// for each press.
#include "answer_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "language.h"

namespace kelora {

// Found by the tests' messages beside the type.
std::ostream& operator<<(std::ostream& out, KeyMeaning meaning) {
  // There is no default case, so a compiler that checks enum switches can point out an enumerator
  // added later. A value outside the four falls through to the question mark.
  switch (meaning) {
    case KeyMeaning::Nothing:
      return out << "Nothing";
    case KeyMeaning::Left:
      return out << "Left";
    case KeyMeaning::Right:
      return out << "Right";
    case KeyMeaning::End:
      return out << "End";
  }
  return out << "?";
}

namespace {

// Set-1 scan codes of the keys the cases press, named by what a US
// keyboard prints on them.
constexpr std::uint32_t kScanG = 0x22, kScanX = 0x2D, kScanH = 0x23,
                        kScanM = 0x32, kScanF = 0x21, kScanSemicolon = 0x27,
                        kScanComma = 0x33, kScanEnter = 0x1C, kScanEsc = 0x01,
                        kScanSpace = 0x39, kScan1 = 0x02, kScanQuote = 0x28;

// A key message's lParam: one press of the key, or its repeat.
constexpr std::uint32_t KeyData(std::uint32_t scan, bool repeat = false,
                                bool extended = false) {
  // Bits 0 to 15 hold the repeat count, here 1, bits 16 to 23 the scan code, bit 24 the
  // extended-key flag and bit 30 whether the key was already down. A first press of g gives
  // 0x00220001, its repeat 0x40220001.
  return 1u | (scan << 16) | (extended ? 1u << 24 : 0u) |
         (repeat ? 1u << 30 : 0u);
}

// The keys a default-constructed AnswerKeys holds: the cases below expect g and x to mean left, h
// and m to mean right.
const AnswerKeys kDefault{};
const AnswerKeys kAzerty{U"gx", U"h,"};  // m sits where a US ; is
// Answer keys that are themselves non-Latin letters are matched by the character. The capital of
// the first one answers nothing here, though under kDefault the same message means left by its
// place.
const AnswerKeys kCyrillicKeys{U"\u043F\u0447", U"\u0440\u044C"};  // пч / рь

// One message and what it should mean under one set of keys. The code is a character for kChar and
// a virtual key for kDown. The keys are held by pointer, so they must outlive the cases, as the
// constants above do.
struct MeaningCase {
  const char* name;
  const AnswerKeys* keys;
  KeyMessageKind kind;
  std::uint32_t code;
  std::uint32_t key_data;
  KeyMeaning meaning;
};

// GoogleTest prints a failing parameter through this, so the message shows the case's name instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const MeaningCase& c) {
  return out << c.name;
}

constexpr KeyMessageKind kChar = KeyMessageKind::Character;
constexpr KeyMessageKind kDown = KeyMessageKind::KeyDown;
constexpr KeyMeaning kNothing = KeyMeaning::Nothing;
constexpr KeyMeaning kLeft = KeyMeaning::Left;
constexpr KeyMeaning kRight = KeyMeaning::Right;
constexpr KeyMeaning kEnd = KeyMeaning::End;

// Each row of the table runs as a test of its own, so one failing case doesn't hide the others.
class MeaningTest : public ::testing::TestWithParam<MeaningCase> {};

TEST_P(MeaningTest, OfOneMessage) {
  const MeaningCase& c = GetParam();
  // The meaning rests on this one message and the keys alone; no earlier message is passed in, so
  // a repeat must be known from its own key data.
  EXPECT_EQ(MeaningOf({c.kind, c.code, c.key_data}, *c.keys), c.meaning);
}

// The scan code matters only when the character is a non-Latin letter. Under kAzerty, U+0431 from
// scan code 0x33 stands where a US keyboard has the comma, which is a right key, so it means
// right; U+044C from 0x32 stands at m, which isn't among those keys, so it means nothing. A Latin
// letter, digit or control character is judged by itself, whatever key it came from. Rows with key
// data 0 name no key, so only the character can decide them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeaningTest,
    ::testing::ValuesIn(std::vector<MeaningCase>{
        // A Latin layout: only lower-case g x / h m, by the character.
        {"g", &kDefault, kChar, 'g', KeyData(kScanG), kLeft},
        {"x", &kDefault, kChar, 'x', KeyData(kScanX), kLeft},
        {"h", &kDefault, kChar, 'h', KeyData(kScanH), kRight},
        {"m", &kDefault, kChar, 'm', KeyData(kScanM), kRight},
        {"G (Shift or Caps Lock)", &kDefault, kChar, 'G', KeyData(kScanG),
         kNothing},
        {"X", &kDefault, kChar, 'X', KeyData(kScanX), kNothing},
        {"H", &kDefault, kChar, 'H', KeyData(kScanH), kNothing},
        {"M", &kDefault, kChar, 'M', KeyData(kScanM), kNothing},
        {"1", &kDefault, kChar, '1', KeyData(kScan1), kNothing},
        {"0", &kDefault, kChar, '0', KeyData(0x0B), kNothing},
        {"9", &kDefault, kChar, '9', KeyData(0x0A), kNothing},
        {"Enter", &kDefault, kChar, '\r', KeyData(kScanEnter), kNothing},
        {"space", &kDefault, kChar, ' ', KeyData(kScanSpace), kNothing},
        {"l", &kDefault, kChar, 'l', KeyData(0x26), kNothing},
        {"r", &kDefault, kChar, 'r', KeyData(0x13), kNothing},
        {"f", &kDefault, kChar, 'f', KeyData(kScanF), kNothing},
        {"n", &kDefault, kChar, 'n', KeyData(0x31), kNothing},
        {"Hungarian á", &kDefault, kChar, 0xE1, KeyData(kScanQuote), kNothing},
        {"Hungarian z (QWERTZ)", &kDefault, kChar, 'z', KeyData(0x15),
         kNothing},
        // The key of g with a modifier gives another character: that one
        // decides, not the key.
        {"Ctrl+g", &kDefault, kChar, 0x07, KeyData(kScanG), kNothing},
        {"Ctrl+m", &kDefault, kChar, 0x0D, KeyData(kScanM), kNothing},
        {"Hungarian AltGr+g ]", &kDefault, kChar, ']', KeyData(kScanG),
         kNothing},
        {"German AltGr+m \u00B5", &kDefault, kChar, 0xB5, KeyData(kScanM),
         kNothing},
        {"Polish AltGr+x \u017A", &kDefault, kChar, 0x17A, KeyData(kScanX),
         kNothing},
        // Characters whose low byte is that of g, x, m or h answer nothing.
        {"U+0167", &kDefault, kChar, 0x167, KeyData(0), kNothing},
        {"U+0178", &kDefault, kChar, 0x178, KeyData(0), kNothing},
        {"U+016D", &kDefault, kChar, 0x16D, KeyData(0), kNothing},
        {"U+0148", &kDefault, kChar, 0x148, KeyData(0), kNothing},
        {"U+4E67 (no key)", &kDefault, kChar, 0x4E67, KeyData(0), kNothing},
        // Layouts without Latin letters: the key of the US g x / h m.
        {"Russian \u043F (g)", &kDefault, kChar, 0x43F, KeyData(kScanG), kLeft},
        {"Russian \u0447 (x)", &kDefault, kChar, 0x447, KeyData(kScanX), kLeft},
        {"Russian \u0440 (h)", &kDefault, kChar, 0x440, KeyData(kScanH),
         kRight},
        {"Russian \u044C (m)", &kDefault, kChar, 0x44C, KeyData(kScanM),
         kRight},
        {"Russian \u041F (Shift+g)", &kDefault, kChar, 0x41F, KeyData(kScanG),
         kLeft},
        {"Russian \u0430 (f)", &kDefault, kChar, 0x430, KeyData(kScanF),
         kNothing},
        {"Russian \u0431 (,)", &kDefault, kChar, 0x431, KeyData(kScanComma),
         kNothing},
        {"Russian \u043F repeated", &kDefault, kChar, 0x43F,
         KeyData(kScanG, true), kNothing},
        {"Cyrillic from an extended key", &kDefault, kChar, 0x43F,
         KeyData(kScanG, false, true), kNothing},
        {"Greek \u03B3 (g)", &kDefault, kChar, 0x3B3, KeyData(kScanG), kLeft},
        {"Greek \u03C7 (x)", &kDefault, kChar, 0x3C7, KeyData(kScanX), kLeft},
        {"Greek \u03B7 (h)", &kDefault, kChar, 0x3B7, KeyData(kScanH), kRight},
        {"Greek \u03BC (m)", &kDefault, kChar, 0x3BC, KeyData(kScanM), kRight},
        {"Greek \u0393 (Shift+g)", &kDefault, kChar, 0x393, KeyData(kScanG),
         kLeft},
        {"Arabic \u0644 (g)", &kDefault, kChar, 0x644, KeyData(kScanG), kLeft},
        {"Arabic \u0621 (x)", &kDefault, kChar, 0x621, KeyData(kScanX), kLeft},
        {"Arabic \u0627 (h)", &kDefault, kChar, 0x627, KeyData(kScanH), kRight},
        {"Arabic \u0629 (m)", &kDefault, kChar, 0x629, KeyData(kScanM), kRight},
        {"Arabic \u0628 (f)", &kDefault, kChar, 0x628, KeyData(kScanF),
         kNothing},
        {"Hebrew \u05E2 (g)", &kDefault, kChar, 0x5E2, KeyData(kScanG), kLeft},
        {"Hebrew \u05E1 (x)", &kDefault, kChar, 0x5E1, KeyData(kScanX), kLeft},
        {"Hebrew \u05D9 (h)", &kDefault, kChar, 0x5D9, KeyData(kScanH), kRight},
        {"Hebrew \u05E6 (m)", &kDefault, kChar, 0x5E6, KeyData(kScanM), kRight},
        // A non-letter on a non-Latin layout decides by itself: nothing.
        {"Russian Ctrl+g", &kDefault, kChar, 0x07, KeyData(kScanG), kNothing},
        {"Russian 1", &kDefault, kChar, '1', KeyData(kScan1), kNothing},
        // Esc ends, by its virtual key and by its character, repeated too.
        {"Esc key", &kDefault, kDown, 0x1B, KeyData(kScanEsc), kEnd},
        {"Esc key repeated", &kDefault, kDown, 0x1B, KeyData(kScanEsc, true),
         kEnd},
        {"Esc character", &kDefault, kChar, 27, KeyData(kScanEsc), kEnd},
        {"Esc with other keys", &kAzerty, kDown, 0x1B, KeyData(kScanEsc), kEnd},
        // No other key answers by WM_KEYDOWN: its WM_CHAR does.
        {"g key down", &kDefault, kDown, 'G', KeyData(kScanG), kNothing},
        {"m key down", &kDefault, kDown, 'M', KeyData(kScanM), kNothing},
        {"Enter key down", &kDefault, kDown, 0x0D, KeyData(kScanEnter),
         kNothing},
        // A language's own keys replace g x / h m.
        {"AZERTY ,", &kAzerty, kChar, ',', KeyData(kScanM), kRight},
        {"AZERTY m", &kAzerty, kChar, 'm', KeyData(kScanSemicolon), kNothing},
        {"AZERTY g", &kAzerty, kChar, 'g', KeyData(kScanG), kLeft},
        {"AZERTY keys, Russian \u044C (m)", &kAzerty, kChar, 0x44C,
         KeyData(kScanM), kNothing},
        {"AZERTY keys, Russian \u0431 (,)", &kAzerty, kChar, 0x431,
         KeyData(kScanComma), kRight},
        {"Cyrillic keys, Russian \u043F", &kCyrillicKeys, kChar, 0x43F,
         KeyData(kScanG), kLeft},
        {"Cyrillic keys, Russian \u044C", &kCyrillicKeys, kChar, 0x44C,
         KeyData(kScanM), kRight},
        {"Cyrillic keys, Russian \u041F", &kCyrillicKeys, kChar, 0x41F,
         KeyData(kScanG), kNothing},
        {"Cyrillic keys, US g", &kCyrillicKeys, kChar, 'g', KeyData(kScanG),
         kNothing},
    }));

// One press as Windows delivers it: WM_KEYDOWN, then the WM_CHAR that
// TranslateMessage made of it with the same lParam; while the key is held,
// both again with the repeat bit.
std::vector<KeyMessage> PressHeld(std::uint32_t virtual_key,
                                  std::uint32_t character, std::uint32_t scan,
                                  int repeats) {
  std::vector<KeyMessage> messages;
  // The bound is inclusive because the first pass is the press itself: 0 repeats give two
  // messages, 5 repeats give twelve. Only passes after the first carry the repeat bit.
  for (int i = 0; i <= repeats; ++i) {
    const std::uint32_t data = KeyData(scan, i > 0);
    // The key-down message goes first, as in the real queue. Both share the same data, so a repeat
    // is marked on the character message too, which is the one that can answer.
    messages.push_back({KeyMessageKind::KeyDown, virtual_key, data});
    messages.push_back({KeyMessageKind::Character, character, data});
  }
  return messages;
}

// A key as both of its messages describe it, with the single answer expected from the whole press;
// kNothing means that no message of it may answer.
struct Press {
  const char* name;
  std::uint32_t virtual_key;
  std::uint32_t character;
  std::uint32_t scan;
  KeyMeaning answer;
};

// The table above judges single messages; this test runs whole presses, where an answer given by
// both the key-down and the character, or again by a repeat, would show up as a second entry.
TEST(AnswerKeysTest, APressAnswersOnceHeldOrNot) {
  const Press presses[] = {
      {"US g", 'G', 'g', kScanG, kLeft},
      {"US x", 'X', 'x', kScanX, kLeft},
      {"US h", 'H', 'h', kScanH, kRight},
      {"US m", 'M', 'm', kScanM, kRight},
      {"US G", 'G', 'G', kScanG, kNothing},
      {"US f", 'F', 'f', kScanF, kNothing},
      {"Hungarian \u00E9", 0xBA, 0xE9, kScanSemicolon, kNothing},
      {"Russian \u043F", 'G', 0x43F, kScanG, kLeft},
      {"Russian \u0447", 'X', 0x447, kScanX, kLeft},
      {"Russian \u0440", 'H', 0x440, kScanH, kRight},
      {"Russian \u044C", 'M', 0x44C, kScanM, kRight},
      {"Russian \u0430", 'F', 0x430, kScanF, kNothing},
      {"Greek \u03BC", 'M', 0x3BC, kScanM, kRight},
      {"Arabic \u0644", 'G', 0x644, kScanG, kLeft},
      {"Hebrew \u05D9", 'H', 0x5D9, kScanH, kRight},
  };
  for (const Press& press : presses) {
    // A tap and a held key must give the same result.
    for (int repeats : {0, 5}) {
      SCOPED_TRACE(std::string(press.name) + ", " + std::to_string(repeats) +
                   " repeats");
      std::vector<KeyMeaning> meant;
      for (const KeyMessage& message :
           PressHeld(press.virtual_key, press.character, press.scan, repeats)) {
        const KeyMeaning meaning = MeaningOf(message, kDefault);
        // Messages that mean nothing are left out, so the list holds just the answers that the
        // press gave.
        if (meaning != kNothing) meant.push_back(meaning);
      }
      // kNothing is never put in the list, so a press without an answer is checked by an empty
      // list rather than by a list holding kNothing.
      if (press.answer == kNothing) {
        EXPECT_TRUE(meant.empty());
      } else {
        // Comparing the whole list checks the side and the count together: left twice fails just
        // as right once does when left is expected.
        EXPECT_EQ(meant, std::vector<KeyMeaning>{press.answer});
      }
    }
  }
}

TEST(AnswerKeysTest, ALanguagesKeysReplaceGXHM) {
  // The loop runs over pointers, so the built-in languages are not copied into the list.
  for (const Language* built_in : {&HungarianLanguage(), &EnglishLanguage()}) {
    SCOPED_TRACE(built_in->code);
    const AnswerKeys keys = AnswerKeysOf(*built_in);
    EXPECT_EQ(keys.left, U"gx");
    EXPECT_EQ(keys.right, U"hm");
  }
  // This is a copy, so the new keys leave the built-in English language as it was for other tests.
  Language own = EnglishLanguage();
  own.left_keys = U"q";
  own.right_keys = U"p";
  const AnswerKeys keys = AnswerKeysOf(own);
  // Scan codes 0x10 and 0x19 are the places of q and p on a US keyboard. The Russian letter at
  // 0x10 is therefore looked up as q and means left, while the one on the key of g finds no match,
  // since g no longer answers.
  const std::pair<KeyMessage, KeyMeaning> cases[] = {
      {{kChar, 'q', KeyData(0x10)}, kLeft},
      {{kChar, 'p', KeyData(0x19)}, kRight},
      {{kChar, 'g', KeyData(kScanG)}, kNothing},
      {{kChar, 'm', KeyData(kScanM)}, kNothing},
      {{kChar, 0x439, KeyData(0x10)}, kLeft},       // Russian й
      {{kChar, 0x437, KeyData(0x19)}, kRight},      // Russian з
      {{kChar, 0x43F, KeyData(kScanG)}, kNothing},  // Russian п
  };
  for (const auto& [message, meaning] : cases) {
    SCOPED_TRACE(message.code);
    EXPECT_EQ(MeaningOf(message, keys), meaning);
  }
}

// Answers by place depend on this mapping: a wrong entry would make a non-Latin layout answer from
// the wrong key, while Latin layouts would still work.
TEST(AnswerKeysTest, EveryLetterKeyOfAUsKeyboardHasItsScanCode) {
  // The rows of a US keyboard's letters and their first scan codes.
  const std::pair<std::u32string_view, std::uint32_t> rows[] = {
      {U"qwertyuiop", 0x10}, {U"asdfghjkl", 0x1E}, {U"zxcvbnm", 0x2C}};
  for (const auto& [letters, first] : rows) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      SCOPED_TRACE(static_cast<char>(letters[i]));
      EXPECT_EQ(UsCharacterOfScanCode(first + static_cast<std::uint32_t>(i)),
                letters[i]);
    }
  }
  // Keys that give no letter yield 0, the space bar included, although it does type a character. A
  // code outside the table, such as 0xFF, must yield 0 as well.
  EXPECT_EQ(UsCharacterOfScanCode(kScanEsc), 0u);
  EXPECT_EQ(UsCharacterOfScanCode(kScanEnter), 0u);
  EXPECT_EQ(UsCharacterOfScanCode(kScanSpace), 0u);
  EXPECT_EQ(UsCharacterOfScanCode(0xFF), 0u);
}

// This check decides whether a character is judged by itself or by its key, so a Latin letter
// wrongly counted as non-Latin would start to answer by its place.
TEST(AnswerKeysTest, ScriptsWithoutLatinLetters) {
  struct Letter {
    const char* name;
    std::uint32_t character;
    bool non_latin;
  };
  // Several rows sit close to a border. U+1EBF is still Latin, while U+1F00 shortly after it is
  // Greek. The micro sign U+00B5 looks like the Greek mu U+03BC but isn't counted with it, so
  // AltGr+m on a German layout answers nothing. U+FEFF lies at the end of a block of Arabic forms
  // and yet is no letter.
  const Letter letters[] = {
      {"a", 'a', false},
      {"\u00E1", 0xE1, false},
      {"\u0151", 0x151, false},
      {"\u1EBF (Vietnamese)", 0x1EBF, false},
      {"\u00B5", 0xB5, false},
      {"\u20AC", 0x20AC, false},
      {"combining acute", 0x301, false},
      {"\u03B1", 0x3B1, true},
      {"\u1F00", 0x1F00, true},
      {"\u0416", 0x416, true},
      {"\u0491 (Ukrainian)", 0x491, true},
      {"\u0561 (Armenian)", 0x561, true},
      {"\u05D0", 0x5D0, true},
      {"\u0627", 0x627, true},
      {"\u06CC (Persian)", 0x6CC, true},
      {"\u0915 (Devanagari)", 0x915, true},
      {"\u0E01 (Thai)", 0xE01, true},
      {"\u10D0 (Georgian)", 0x10D0, true},
      {"\u3042 (kana)", 0x3042, true},
      {"\uAC00 (Hangul)", 0xAC00, true},
      {"\uFEFF (no letter)", 0xFEFF, false},
  };
  for (const Letter& letter : letters) {
    SCOPED_TRACE(letter.name);
    EXPECT_EQ(IsNonLatinLetter(letter.character), letter.non_latin);
  }
}

}  // namespace
}  // namespace kelora
