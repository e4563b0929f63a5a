// language_file.cpp - reading and checking a language file, its refusal in
// English and Hungarian, and the choice of the examination's language.
#include "language_file.h"

#include <algorithm>
#include <map>
#include <vector>

#include "code_page_1250_utf8.h"
#include "result_format.h"

namespace kelora {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"sv;

// The meta keys, beside the text keys of language.h.
constexpr std::string_view kLanguageKey = "language"sv;
constexpr std::string_view kNameKey = "name"sv;
constexpr std::string_view kDirectionKey = "direction"sv;
constexpr std::string_view kFontKey = "font"sv;
constexpr std::string_view kLeftKeysKey = "keys.left"sv;
constexpr std::string_view kRightKeysKey = "keys.right"sv;
constexpr std::array<std::string_view, 6> kMetaKeys{
    kLanguageKey, kNameKey,     kDirectionKey,
    kFontKey,     kLeftKeysKey, kRightKeysKey};

// A language's own name is shown nowhere narrow; a face name is what
// Windows takes (LF_FACESIZE less the closing zero); at most four answer
// keys a side.
constexpr std::size_t kNameLimit = 60;
constexpr std::size_t kFontLimit = 31;
constexpr std::size_t kKeysLimit = 4;

// The face of a language file that names none. Hungarian keeps its "Times".
constexpr std::string_view kDefaultFont = "Times New Roman"sv;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    if (const std::optional<char32_t> c = NextUtf8(utf8, at)) out += *c;
  }
  return out;
}

bool IsControl(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

bool HasControl(std::string_view utf8) {
  const std::u32string points = CodePoints(utf8);
  return std::any_of(points.begin(), points.end(), IsControl);
}

// A capital letter that has a small one: the answer keys are lower case,
// as a key gives its character without Shift.
bool IsCapital(char32_t c) {
  return (c >= U'A' && c <= U'Z') ||
         (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||  // Latin-1
         (c >= 0x391 && c <= 0x3A9) ||             // Greek
         (c >= 0x400 && c <= 0x42F);               // Cyrillic
}

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) { return IsAsciiAlpha(c) || (c >= '0' && c <= '9'); }

// A BCP 47 tag in its usual form: a language subtag of two or three
// letters, then subtags of one to eight letters or digits, joined by "-".
bool IsLanguageTag(std::string_view tag) {
  std::size_t at = 0;
  std::size_t subtag = 0;
  while (true) {
    const std::size_t end = std::min(tag.find('-', at), tag.size());
    const std::string_view part = tag.substr(at, end - at);
    if (subtag == 0) {
      if (part.size() < 2 || part.size() > 3 ||
          !std::all_of(part.begin(), part.end(), IsAsciiAlpha)) {
        return false;
      }
    } else if (part.empty() || part.size() > 8 ||
               !std::all_of(part.begin(), part.end(), IsAsciiAlnum)) {
      return false;
    }
    if (end == tag.size()) return true;
    at = end + 1;
    ++subtag;
  }
}

// The tag with its language subtag in small letters: "EN-GB" is "en-GB".
std::string NormalTag(std::string_view tag) {
  std::string out(tag);
  for (char& c : out) {
    if (c == '-') break;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::size_t Occurrences(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

// One side's answer keys, when they are fit: one to four characters, no
// blank, no control character, no capital, none twice.
std::optional<std::u32string> AnswerKeys(std::string_view utf8) {
  const std::u32string keys = CodePoints(utf8);
  if (keys.empty() || keys.size() > kKeysLimit) return std::nullopt;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char32_t c = keys[i];
    if (c == U' ' || c == 0xA0 || IsControl(c) || IsCapital(c)) {
      return std::nullopt;
    }
    if (keys.find(c, i + 1) != std::u32string::npos) return std::nullopt;
  }
  return keys;
}

class Reader {
 public:
  explicit Reader(std::string_view file_name) : file_(file_name) {}

  std::variant<Language, LanguageRefusal> Read(std::string_view bytes) {
    if (bytes.size() > kLanguageFileLimit) {
      return Refuse(0, {}, LanguageFileProblem::TooBig);
    }
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      bytes.remove_prefix(kByteOrderMark.size());
    }
    std::size_t line_number = 0;
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\n');
      std::string_view line = bytes.substr(0, end);
      bytes.remove_prefix(end == std::string_view::npos ? bytes.size()
                                                        : end + 1);
      ++line_number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (std::optional<LanguageRefusal> refusal =
              TakeLine(line_number, line)) {
        return *std::move(refusal);
      }
    }
    last_line_ = std::max<std::size_t>(line_number, 1);
    return Finish();
  }

 private:
  LanguageRefusal Refuse(std::size_t line, std::string_view key,
                         LanguageFileProblem problem) const {
    LanguageRefusal refusal;
    refusal.file = file_;
    refusal.line = line;
    refusal.key = std::string(key);
    refusal.problem = problem;
    return refusal;
  }

  std::optional<LanguageRefusal> TakeLine(std::size_t number,
                                          std::string_view line) {
    if (!IsUtf8(line)) {
      // The key, when the part before the = is readable.
      std::string_view key = Trim(line.substr(0, line.find('=')));
      if (line.find('=') == std::string_view::npos || !IsUtf8(key)) key = {};
      return Refuse(number, key, LanguageFileProblem::NotUtf8);
    }
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') return std::nullopt;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
      return Refuse(number, {}, LanguageFileProblem::NotAnEntry);
    }
    const std::string_view key = Trim(content.substr(0, equals));
    std::string_view text = Trim(content.substr(equals + 1));
    if (key.empty()) return Refuse(number, {}, LanguageFileProblem::NotAnEntry);

    const std::optional<TextId> id = TextIdForKey(key);
    const bool meta =
        std::find(kMetaKeys.begin(), kMetaKeys.end(), key) != kMetaKeys.end();
    if (!id && !meta)
      return Refuse(number, key, LanguageFileProblem::UnknownKey);
    if (const auto earlier = lines_.find(std::string(key));
        earlier != lines_.end()) {
      LanguageRefusal refusal =
          Refuse(number, key, LanguageFileProblem::RepeatedKey);
      refusal.earlier_line = earlier->second;
      return refusal;
    }
    lines_.emplace(std::string(key), number);

    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      text = text.substr(1, text.size() - 2);
    }
    if (text.empty())
      return Refuse(number, key, LanguageFileProblem::EmptyText);
    if (HasControl(text)) {
      return Refuse(number, key, LanguageFileProblem::ControlCharacter);
    }
    if (id) return TakeText(number, *id, key, text);
    return TakeMeta(number, key, text);
  }

  std::optional<LanguageRefusal> TakeText(std::size_t number, TextId id,
                                          std::string_view key,
                                          std::string_view text) {
    const std::size_t length = CodePoints(text).size();
    if (length > TextLimit(id)) {
      LanguageRefusal refusal =
          Refuse(number, key, LanguageFileProblem::TooLong);
      refusal.length = length;
      refusal.limit = TextLimit(id);
      return refusal;
    }
    if (TextHasNumber(id) && Occurrences(text, kNumberPlaceholder) != 1) {
      return Refuse(number, key, LanguageFileProblem::MissingNumber);
    }
    language_.texts[static_cast<std::size_t>(id)] = std::string(text);
    ++texts_given_;
    return std::nullopt;
  }

  std::optional<LanguageRefusal> TakeMeta(std::size_t number,
                                          std::string_view key,
                                          std::string_view text) {
    if (key == kLanguageKey) {
      // The result file's title line names the code, so it must be one
      // the title line can hold.
      if (!IsLanguageTag(text) ||
          !result_format::IsLanguageCode(NormalTag(text))) {
        return Refuse(number, key, LanguageFileProblem::BadCode);
      }
      language_.code = NormalTag(text);
    } else if (key == kNameKey) {
      const std::size_t length = CodePoints(text).size();
      if (length > kNameLimit) {
        LanguageRefusal refusal =
            Refuse(number, key, LanguageFileProblem::TooLong);
        refusal.length = length;
        refusal.limit = kNameLimit;
        return refusal;
      }
      name_ = std::string(text);
    } else if (key == kDirectionKey) {
      if (text != "ltr" && text != "rtl") {
        return Refuse(number, key, LanguageFileProblem::BadDirection);
      }
      right_to_left_ = text == "rtl";
    } else if (key == kFontKey) {
      // Counted in UTF-16 units, as Windows counts a face name.
      const std::u32string points = CodePoints(text);
      const std::size_t units =
          points.size() + static_cast<std::size_t>(std::count_if(
                              points.begin(), points.end(),
                              [](char32_t c) { return c > 0xFFFF; }));
      if (units > kFontLimit) {
        return Refuse(number, key, LanguageFileProblem::BadFont);
      }
      font_ = std::string(text);
    } else {
      std::optional<std::u32string> keys = AnswerKeys(text);
      std::optional<std::u32string>& other =
          key == kLeftKeysKey ? right_keys_ : left_keys_;
      if (keys && other &&
          std::any_of(keys->begin(), keys->end(), [&other](char32_t c) {
            return other->find(c) != std::u32string::npos;
          })) {
        keys.reset();
      }
      if (!keys) return Refuse(number, key, LanguageFileProblem::BadKeys);
      (key == kLeftKeysKey ? left_keys_ : right_keys_) = std::move(keys);
    }
    return std::nullopt;
  }

  std::variant<Language, LanguageRefusal> Finish() {
    if (language_.code.empty()) {
      return Refuse(last_line_, kLanguageKey, LanguageFileProblem::MissingKey);
    }
    Language language;
    if (texts_given_ == 0 &&
        (language_.code == "hu" || language_.code == "en")) {
      // A file that only names a built-in language.
      language =
          language_.code == "hu" ? HungarianLanguage() : EnglishLanguage();
    } else {
      for (TextId id : AllTextIds()) {
        if (language_.Text(id).empty()) {
          return Refuse(last_line_, TextKey(id),
                        LanguageFileProblem::MissingKey);
        }
      }
      language = std::move(language_);
      language.name = language.code;
      language.font =
          std::string(language.IsHungarian() ? HungarianLanguage().font
                                             : std::string(kDefaultFont));
      language.left_keys = U"gx";
      language.right_keys = U"hm";
    }
    if (name_) language.name = *name_;
    if (right_to_left_) language.right_to_left = *right_to_left_;
    if (font_) language.font = *font_;
    if (left_keys_) language.left_keys = *left_keys_;
    if (right_keys_) language.right_keys = *right_keys_;
    return language;
  }

  std::string file_;
  Language language_;
  std::size_t texts_given_ = 0;
  std::size_t last_line_ = 1;
  std::map<std::string, std::size_t, std::less<>> lines_;  // key -> line
  std::optional<std::string> name_;
  std::optional<bool> right_to_left_;
  std::optional<std::string> font_;
  std::optional<std::u32string> left_keys_;
  std::optional<std::u32string> right_keys_;
};

// The refusal's reasons, in English and in Hungarian.
// "A nyelvi fájl nem használható:"
constexpr std::string_view kHuIntro =
    "A nyelvi f\xC3\xA1"
    "jl nem haszn\xC3\xA1"
    "lhat\xC3\xB3:"sv;
// "Javítsa ki a fájlt, vagy törölje (akkor a program magyarul fut), majd
// indítsa újra a programot."
constexpr std::string_view kHuAdvice =
    "Jav\xC3\xADtsa ki a f\xC3\xA1jlt, vagy t\xC3\xB6r\xC3\xB6lje (akkor a "
    "program magyarul fut), majd ind\xC3\xADtsa \xC3\xBAjra a programot."sv;

struct Reason {
  std::string english;
  std::string hungarian;
};

Reason ReasonFor(const LanguageRefusal& refusal) {
  const std::string length = std::to_string(refusal.length);
  const std::string limit = std::to_string(refusal.limit);
  const std::string earlier = std::to_string(refusal.earlier_line);
  const std::string last = std::to_string(refusal.line);
  switch (refusal.problem) {
    case LanguageFileProblem::TooBig:
      // "a fájl nagyobb 256 KB-nál: ez nem nyelvi fájl."
      return {"the file is larger than 256 KB: it is no language file.",
              "a f\xC3\xA1jl nagyobb 256 KB-n\xC3\xA1l: ez nem nyelvi "
              "f\xC3\xA1jl."};
    case LanguageFileProblem::NotUtf8:
      // "a sorban olyan bájtok vannak, amelyek nem UTF-8 karakterek. Mentse
      // a fájlt UTF-8 kódolással."
      return {
          "the line holds bytes that are not UTF-8 characters. Save the "
          "file in UTF-8.",
          "a sorban olyan b\xC3\xA1jtok vannak, amelyek nem UTF-8 "
          "karakterek. Mentse a f\xC3\xA1jlt UTF-8 k\xC3\xB3"
          "dol\xC3\xA1ssal."};
    case LanguageFileProblem::NotAnEntry:
      // "a sor nem „kulcs = szöveg” alakú (a megjegyzéssor # jellel
      // kezdődik)."
      return {
          "the line is not of the form \"key = text\" (a comment line "
          "begins with #).",
          "a sor nem \xE2\x80\x9Ekulcs = sz\xC3\xB6veg\xE2\x80\x9D "
          "alak\xC3\xBA (a megjegyz\xC3\xA9ssor # jellel kezd\xC5\x91"
          "dik)."};
    case LanguageFileProblem::UnknownKey:
      // "nincs ilyen kulcs."
      return {"there is no such key.", "nincs ilyen kulcs."};
    case LanguageFileProblem::RepeatedKey:
      // "ez a kulcs már szerepelt (N. sor)."
      return {"the key was already given on line " + earlier + ".",
              "ez a kulcs m\xC3\xA1r szerepelt (" + earlier + ". sor)."};
    case LanguageFileProblem::EmptyText:
      // "a kulcshoz nem tartozik szöveg."
      return {"the key has no text.", "a kulcshoz nem tartozik sz\xC3\xB6veg."};
    case LanguageFileProblem::ControlCharacter:
      // "a szöveg vezérlőkaraktert (például tabulátort) tartalmaz."
      return {"the text holds a control character (a tab, for example).",
              "a sz\xC3\xB6veg vez\xC3\xA9rl\xC5\x91karaktert "
              "(p\xC3\xA9ld\xC3\xA1ul tabul\xC3\xA1tort) tartalmaz."};
    case LanguageFileProblem::TooLong:
      // "a szöveg N karakter hosszú, több, mint amennyi a helyén elfér
      // (legfeljebb M)."
      return {"the text is " + length +
                  " characters long, more than its place shows (at most " +
                  limit + ").",
              "a sz\xC3\xB6veg " + length +
                  " karakter hossz\xC3\xBA, t\xC3\xB6"
                  "bb, mint amennyi a hely\xC3\xA9n elf\xC3\xA9r (legfeljebb " +
                  limit + ")."};
    case LanguageFileProblem::MissingNumber:
      // "a szövegnek pontosan egyszer kell tartalmaznia a {n} jelet, ahová a
      // szám kerül."
      return {"the text must hold {n}, where the number goes, exactly once.",
              "a sz\xC3\xB6vegnek pontosan egyszer kell tartalmaznia a {n} "
              "jelet, ahov\xC3\xA1 a sz\xC3\xA1m ker\xC3\xBCl."};
    case LanguageFileProblem::BadCode:
      // "a nyelv kódja olyan nyelvcímke legyen, mint en, de, ru, ar vagy
      // en-GB."
      return {
          "the language must be a language tag such as en, de, ru, ar or "
          "en-GB.",
          "a nyelv k\xC3\xB3"
          "dja olyan nyelvc\xC3\xADmke legyen, mint en, de, ru, ar vagy "
          "en-GB."};
    case LanguageFileProblem::BadDirection:
      // "az írásirány ltr (balról jobbra) vagy rtl (jobbról balra) legyen."
      return {
          "the direction must be ltr (left to right) or rtl (right to "
          "left).",
          "az \xC3\xADr\xC3\xA1sir\xC3\xA1ny ltr (balr\xC3\xB3l jobbra) "
          "vagy rtl (jobbr\xC3\xB3l balra) legyen."};
    case LanguageFileProblem::BadFont:
      // "a betűtípus neve legfeljebb 31 karakter lehet."
      return {"the font's name may be at most 31 characters long.",
              "a bet\xC5\xB1t\xC3\xADpus neve legfeljebb 31 karakter "
              "lehet."};
    case LanguageFileProblem::BadKeys:
      // "oldalanként egy-négy billentyű adható meg, szóköz és nagybetű
      // nélkül, és egy billentyű nem lehet egyszerre a BAL és a JOBB
      // oldalé."
      return {
          "each side takes one to four keys, without blanks or capital "
          "letters, and no key may answer both LEFT and RIGHT.",
          "oldalank\xC3\xA9nt egy-n\xC3\xA9gy billenty\xC5\xB1 "
          "adhat\xC3\xB3 meg, sz\xC3\xB3k\xC3\xB6z \xC3\xA9s "
          "nagybet\xC5\xB1 n\xC3\xA9lk\xC3\xBCl, \xC3\xA9s egy "
          "billenty\xC5\xB1 nem lehet egyszerre a BAL \xC3\xA9s a JOBB "
          "oldal\xC3\xA9."};
    case LanguageFileProblem::MissingKey:
      // "ez a kulcs hiányzik a fájlból."
      return {"the key is missing from the file.",
              "ez a kulcs hi\xC3\xA1nyzik a f\xC3\xA1jlb\xC3\xB3l."};
  }
  return {};
}

// "Line 12, key welcome.2: " and "12. sor, welcome.2 kulcs: "; for a missing
// key, the line is where the file ends.
std::string EnglishPlace(const LanguageRefusal& refusal) {
  std::string place;
  if (refusal.line != 0) {
    place = (refusal.problem == LanguageFileProblem::MissingKey
                 ? "Line " + std::to_string(refusal.line) + " (the end)"
                 : "Line " + std::to_string(refusal.line));
  }
  if (!refusal.key.empty()) {
    place += (place.empty() ? "Key " : ", key ") + refusal.key;
  }
  return place.empty() ? place : place + ": ";
}

std::string HungarianPlace(const LanguageRefusal& refusal) {
  std::string place;
  if (refusal.line != 0) {
    place = std::to_string(refusal.line) + ". sor";
    // "(a vége)"
    if (refusal.problem == LanguageFileProblem::MissingKey) {
      place += " (a v\xC3\xA9ge)";
    }
  }
  if (!refusal.key.empty()) {
    place += (place.empty() ? "" : ", ") + refusal.key + " kulcs";
  }
  return place.empty() ? place : place + ": ";
}

}  // namespace

std::variant<Language, LanguageRefusal> ReadLanguageFile(
    std::string_view file_name, std::string_view bytes) {
  return Reader(file_name).Read(bytes);
}

std::string LanguageRefusalText(const LanguageRefusal& refusal) {
  const Reason reason = ReasonFor(refusal);
  std::string text = "The language file cannot be used:\r\n";
  text += refusal.file;
  text += "\r\n\r\n";
  text += EnglishPlace(refusal) + reason.english;
  text +=
      "\r\n\r\nCorrect the file, or delete it to run in Hungarian, then start "
      "the program again.\r\n\r\n";
  text += kHuIntro;
  text += "\r\n";
  text += refusal.file;
  text += "\r\n\r\n";
  text += HungarianPlace(refusal) + reason.hungarian;
  text += "\r\n\r\n";
  text += kHuAdvice;
  return text;
}

LanguageChoice ChooseLanguage(FileLayer& files, std::string_view exe_folder) {
  std::vector<std::string> names{std::string(kLanguageFileName)};
  if (!exe_folder.empty()) {
    // The folder's own separator: a backslash on Windows.
    const char separator =
        exe_folder.find('\\') != std::string_view::npos ? '\\' : '/';
    std::string beside(exe_folder);
    if (beside.back() != separator) beside += separator;
    beside += kLanguageFileName;
    names.push_back(std::move(beside));
  }
  for (const std::string& name : names) {
    const std::string bytes = files.ReadPrefix(name, kLanguageFileLimit + 1);
    if (bytes.empty()) continue;
    LanguageChoice choice;
    choice.file = name;
    std::variant<Language, LanguageRefusal> read =
        ReadLanguageFile(name, bytes);
    if (Language* language = std::get_if<Language>(&read)) {
      choice.language = std::move(*language);
    } else {
      choice.language = HungarianLanguage();
      choice.refusal = std::get<LanguageRefusal>(std::move(read));
    }
    return choice;
  }
  LanguageChoice choice;
  choice.language = HungarianLanguage();
  return choice;
}

}  // namespace kelora
