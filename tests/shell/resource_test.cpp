// resource_test.cpp - the compiled resources of kelora.rc, read back from
// this test's own module: the sign-in dialog template control by control,
// its texts as code page 1250 makes them, and the pictures and the icon.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "layout.h"
#include "resource_ids.h"
#include "texts.h"

namespace kelora::shell {
namespace {

// The bytes of one resource of this module, empty when it is missing.
std::string_view ResourceBytes(const char* name, const char* type) {
  HRSRC found = FindResourceA(nullptr, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  return {static_cast<const char*>(LockResource(loaded)),
          SizeofResource(nullptr, found)};
}

std::wstring FromCp1250(std::string_view text) {
  std::wstring wide(text.size(), L'\0');
  const int n =
      MultiByteToWideChar(1250, 0, text.data(), static_cast<int>(text.size()),
                          wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(n));
  return wide;
}

// Reads a classic DLGTEMPLATE and its DLGITEMTEMPLATEs.
class TemplateReader {
 public:
  explicit TemplateReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint16_t Word() {
    std::uint16_t value = 0;
    if (at_ + 2 <= bytes_.size()) std::memcpy(&value, bytes_.data() + at_, 2);
    at_ += 2;
    return value;
  }
  std::uint32_t Dword() {
    const std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  std::wstring String() {
    std::wstring text;
    while (at_ < bytes_.size()) {
      const wchar_t c = static_cast<wchar_t>(Word());
      if (c == 0) break;
      text += c;
    }
    return text;
  }
  // A name or an ordinal: 0xFFFF and a number, or a zero-terminated string.
  std::wstring NameOrOrdinal(std::uint16_t* ordinal) {
    *ordinal = 0;
    if (PeekWord() == 0xFFFF) {
      Word();
      *ordinal = Word();
      return {};
    }
    return String();
  }
  void AlignToDword() { at_ = (at_ + 3) & ~static_cast<std::size_t>(3); }
  bool AtEnd() const { return at_ >= bytes_.size(); }

 private:
  std::uint16_t PeekWord() const {
    std::uint16_t value = 0;
    if (at_ + 2 <= bytes_.size()) std::memcpy(&value, bytes_.data() + at_, 2);
    return value;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

struct ControlCase {
  int id;
  const wchar_t* class_name;
  std::string_view text;
  std::int16_t x, y, width, height;
  std::uint32_t style;
};

// The control class, given by name (windres) or by atom (rc).
std::wstring ClassName(const std::wstring& name, std::uint16_t atom) {
  switch (atom) {
    case 0: {
      std::wstring upper = name;
      CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
      return upper;
    }
    case 0x80:
      return L"BUTTON";
    case 0x81:
      return L"EDIT";
    default:
      return L"atom " + std::to_wstring(atom);
  }
}

constexpr std::uint32_t kButton =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr std::uint32_t kEdit =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

TEST(SignInTemplate, ClassicOverlappedDialogWithHelv8) {
  TemplateReader reader(ResourceBytes("Dialogocska", RT_DIALOG));
  ASSERT_FALSE(reader.AtEnd()) << "no dialog template Dialogocska";
  const std::uint32_t style = reader.Dword();
  // A DLGTEMPLATEEX would begin with the words 1 and 0xFFFF.
  ASSERT_NE(style, 0xFFFF0001u) << "extended template";
  EXPECT_EQ(style, static_cast<std::uint32_t>(WS_VISIBLE | DS_SETFONT));
  EXPECT_EQ(reader.Dword(), 0u);  // extended style
  EXPECT_EQ(reader.Word(), 7u);   // controls
  EXPECT_EQ(reader.Short(), 150);
  EXPECT_EQ(reader.Short(), 100);
  EXPECT_EQ(reader.Short(), 580);
  EXPECT_EQ(reader.Short(), 400);
  std::uint16_t ordinal = 0;
  EXPECT_EQ(reader.NameOrOrdinal(&ordinal), L"");  // no menu
  EXPECT_EQ(ordinal, 0u);
  EXPECT_EQ(reader.NameOrOrdinal(&ordinal), L"");  // the standard class
  EXPECT_EQ(ordinal, 0u);
  EXPECT_EQ(reader.String(), L"");  // no title
  EXPECT_EQ(reader.Word(), 8u);
  EXPECT_EQ(reader.String(), L"Helv");
}

TEST(SignInTemplate, SevenControlsInTabOrder) {
  const ControlCase cases[] = {
      {IDC_NEW_EXAMINATION, L"BUTTON", texts::kButtonNewExamination, 430, 30,
       130, 35, kButton},
      {IDC_USAGE_HINTS, L"BUTTON", texts::kButtonUsageHints, 430, 70, 130, 35,
       kButton},
      {IDC_EXIT, L"BUTTON", texts::kButtonExit, 430, 110, 130, 35, kButton},
      {IDC_PARTICIPANT_NAME, L"EDIT", "", 270, 100, 132, 14, kEdit},
      {IDC_PARTICIPANT_LABEL, L"BUTTON", texts::kLabelParticipant, 220, 100, 45,
       14, kButton},
      {IDC_EXPERIMENTER_NAME, L"EDIT", "", 270, 120, 132, 14, kEdit},
      {IDC_EXPERIMENTER_LABEL, L"BUTTON", texts::kLabelExperimenter, 210, 120,
       55, 14, kButton},
  };
  TemplateReader reader(ResourceBytes("Dialogocska", RT_DIALOG));
  ASSERT_FALSE(reader.AtEnd());
  reader.Dword();
  reader.Dword();
  ASSERT_EQ(reader.Word(), std::size(cases));
  for (int i = 0; i < 4; ++i) reader.Short();
  std::uint16_t ordinal = 0;
  reader.NameOrOrdinal(&ordinal);
  reader.NameOrOrdinal(&ordinal);
  reader.String();
  reader.Word();
  reader.String();

  for (const ControlCase& c : cases) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    reader.AlignToDword();
    EXPECT_EQ(reader.Dword(), c.style);
    EXPECT_EQ(reader.Dword(), 0u);  // extended style
    EXPECT_EQ(reader.Short(), c.x);
    EXPECT_EQ(reader.Short(), c.y);
    EXPECT_EQ(reader.Short(), c.width);
    EXPECT_EQ(reader.Short(), c.height);
    EXPECT_EQ(reader.Word(), c.id);
    std::uint16_t class_atom = 0;
    const std::wstring class_name = reader.NameOrOrdinal(&class_atom);
    EXPECT_EQ(ClassName(class_name, class_atom), c.class_name);
    std::uint16_t text_ordinal = 0;
    EXPECT_EQ(reader.NameOrOrdinal(&text_ordinal), FromCp1250(c.text));
    EXPECT_EQ(reader.Word(), 0u);  // creation data
  }
}

struct BitmapCase {
  const char* picture;
  int id;
  std::int32_t width, height;
  bool has_red, has_green;  // RGB(255, 0, 0) cross, RGB(0, 230, 0) tick
};

struct Colours {
  bool red = false;
  bool green = false;
  bool other_than_white = false;
};

// Which of the feedback colours a 24-bit packed DIB holds.
Colours ColoursOf(std::string_view dib, const BITMAPINFOHEADER& header) {
  Colours colours;
  const std::size_t row =
      (static_cast<std::size_t>(header.biWidth) * 3 + 3) & ~3u;
  const std::size_t bits = header.biSize;
  for (std::int32_t y = 0; y < std::abs(header.biHeight); ++y) {
    for (std::int32_t x = 0; x < header.biWidth; ++x) {
      const std::size_t at = bits + static_cast<std::size_t>(y) * row +
                             static_cast<std::size_t>(x) * 3;
      if (at + 3 > dib.size()) return colours;
      const auto b = static_cast<unsigned char>(dib[at]);
      const auto g = static_cast<unsigned char>(dib[at + 1]);
      const auto r = static_cast<unsigned char>(dib[at + 2]);
      if (r == 255 && g == 0 && b == 0) colours.red = true;
      if (r == 0 && g == 230 && b == 0) colours.green = true;
      if (r != 255 || g != 255 || b != 255) colours.other_than_white = true;
    }
  }
  return colours;
}

TEST(Pictures, SizesAndColoursOfTheBitmaps) {
  const BitmapCase cases[] = {
      {"title", IDB_TITLE, 1023, 668, false, false},
      {"title without the Hungarian lines", IDB_TITLE_PLAIN, 1023, 668, false,
       false},
      {"WrongImage", FeedbackBitmapId(FeedbackImage::WrongImage), 100, 100,
       true, false},
      {"CorrectImage", FeedbackBitmapId(FeedbackImage::CorrectImage), 100, 100,
       false, true},
      {"BlankImage", FeedbackBitmapId(FeedbackImage::BlankImage), 100, 100,
       false, false},
  };
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.picture);
    const std::string_view dib =
        ResourceBytes(MAKEINTRESOURCEA(c.id), RT_BITMAP);
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biWidth, c.width);
    EXPECT_EQ(std::abs(header.biHeight), c.height);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    if (c.id == IDB_TITLE || c.id == IDB_TITLE_PLAIN) continue;
    const Colours colours = ColoursOf(dib, header);
    EXPECT_EQ(colours.red, c.has_red);
    EXPECT_EQ(colours.green, c.has_green);
    if (c.id == IDB_BLANK) {
      EXPECT_FALSE(colours.other_than_white);
    }
  }
}

TEST(Pictures, ProgramIconIs32x32With256Colours) {
  const std::string_view group =
      ResourceBytes(MAKEINTRESOURCEA(IDI_PROGRAM), RT_GROUP_ICON);
  // GRPICONDIR: reserved, type 1, count; then 14-byte entries.
  ASSERT_GE(group.size(), 6u + 14u);
  TemplateReader reader(group);
  EXPECT_EQ(reader.Word(), 0u);
  EXPECT_EQ(reader.Word(), 1u);
  ASSERT_GE(reader.Word(), 1u);
  const auto width = static_cast<unsigned char>(group[6]);
  const auto height = static_cast<unsigned char>(group[7]);
  std::uint16_t bit_count = 0;
  std::memcpy(&bit_count, group.data() + 6 + 6, 2);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(bit_count, 8);
  EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PROGRAM)),
            nullptr);
}

}  // namespace
}  // namespace kelora::shell
