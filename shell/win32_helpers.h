// win32_helpers.h - small owners for GDI objects, selections and painting,
// the program's "Times" fonts and the other bits of Win32 glue the windows
// share.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "code_page_1250.h"
#include "language.h"
#include "layout.h"

namespace kelora::shell {

// Owns one GDI object (font, bitmap, pen) and deletes it. Null means none.
template <typename Handle>
class ScopedGdiObject {
 public:
  ScopedGdiObject() = default;
  explicit ScopedGdiObject(Handle object) : object_(object) {}
  ~ScopedGdiObject() { Reset(); }
  ScopedGdiObject(const ScopedGdiObject&) = delete;
  ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;

  Handle get() const { return object_; }

  // Deletes the object held so far and takes the new one.
  void Reset(Handle object = nullptr) {
    if (object_ != nullptr) DeleteObject(object_);
    object_ = object;
  }

 private:
  Handle object_ = nullptr;
};

// Selects an object into a device context and puts the previous one back.
// Declare the owner of the object before this, so that the selection is
// undone before the object is deleted. A null object selects nothing.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object)
      : dc_(dc),
        previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~ScopedSelect() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// BeginPaint on construction, EndPaint on destruction.
class ScopedPaint {
 public:
  explicit ScopedPaint(HWND window)
      : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~ScopedPaint() { EndPaint(window_, &paint_); }
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;

  HDC dc() const { return dc_; }

 private:
  HWND window_ = nullptr;
  PAINTSTRUCT paint_{};
  HDC dc_ = nullptr;
};

// The program's typeface: "Times", regular weight, every other parameter at
// its default; only the cell height and the average character width differ
// between the windows. The character set is the Central European one: TextOutA
// reads a text in the code page of the font's character set, and the texts
// are code page 1250 bytes, so that "ő" and "ű" come out as such whatever the
// system's own code page is (with the ANSI set they would be drawn as the
// code page 1252 letters "õ" and "û").
inline HFONT CreateTimesFont(int height, int average_width) {
  return CreateFontA(height, average_width, 0, 0, FW_NORMAL, FALSE, FALSE,
                     FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, "Times");
}

// The UTF-16 form of well-formed UTF-8 text.
inline std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  }
  return wide;
}

// The UTF-8 form of UTF-16 text.
inline std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr,
                                         0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length,
                        nullptr, nullptr);
  }
  return utf8;
}

// A language's text in UTF-16, for the wide functions.
inline std::wstring WideText(const Language& language, TextId id) {
  return WideFromUtf8(language.Text(id));
}

// The font of a language's screens and buttons. Hungarian keeps "Times" in
// the Central European set, as above. Any other language gets its own face
// in the default set, which lets the font mapper take the face's glyphs of
// every script the text is written in.
inline HFONT CreateLanguageFont(const Language& language, int height,
                                int average_width) {
  if (language.IsHungarian()) return CreateTimesFont(height, average_width);
  return CreateFontW(
      height, average_width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
      DEFAULT_PITCH | FF_DONTCARE, WideFromUtf8(language.font).c_str());
}

// Draws a UTF-16 text from the point, as the device context's text
// alignment takes the point.
inline void TextOutWide(HDC dc, Point at, std::wstring_view text) {
  TextOutW(dc, at.x, at.y, text.data(), static_cast<int>(text.size()));
}

// The width in pixels of a text in the device context's font.
inline int TextWidth(HDC dc, std::wstring_view text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// A message box in the language: its text and caption in UTF-16, read right
// to left and aligned at the right in a right-to-left language.
inline int LanguageMessageBox(const Language& language, HWND owner,
                              std::wstring_view text, std::wstring_view caption,
                              UINT style) {
  if (language.right_to_left) style |= MB_RTLREADING | MB_RIGHT;
  return MessageBoxW(owner, std::wstring(text).c_str(),
                     std::wstring(caption).c_str(), style);
}

inline COLORREF ToColorRef(Rgb colour) {
  return RGB(colour.red, colour.green, colour.blue);
}

// Draws a code page 1250 text with its exact byte count.
inline void TextOut1250(HDC dc, Point at, std::string_view text) {
  TextOutA(dc, at.x, at.y, text.data(), static_cast<int>(text.size()));
}

// A message box whose text and caption are the program's code page 1250
// bytes, shown in UTF-16 so that they read the same on every system locale.
inline int MessageBox1250(HWND owner, std::wstring_view text,
                          std::string_view caption, UINT style) {
  return MessageBoxW(owner, std::wstring(text).c_str(),
                     WideFrom1250(caption).c_str(), style);
}
inline int MessageBox1250(HWND owner, std::string_view text,
                          std::string_view caption, UINT style) {
  return MessageBox1250(owner, WideFrom1250(text), caption, style);
}

// A child window's identifier, in the HMENU slot of CreateWindowExA.
inline HMENU ControlIdAsMenu(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

}  // namespace kelora::shell
