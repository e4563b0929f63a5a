// layout.h - the shell's pure rules, free of <windows.h> so that they are
// unit tested natively: window metrics, the experiment window's layout,
// colours and pictures, the instruction screens' lines and the status-bar
// parts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "language.h"
#include "protocol.h"
#include "resource_ids.h"
#include "texts.h"
#include "trial_engine.h"

namespace kelora::shell {

// The size that the instruction window and the experiment window share: a
// maximised top-level window less 6 pixels each way, and half its width.
struct WindowMetrics {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t half_width = 0;
};

// The half width is the width shifted right as an unsigned value, so an odd
// width drops its remainder.
constexpr std::uint32_t HalfWidth(std::int32_t width) {
  return static_cast<std::uint32_t>(width) >> 1;
}

constexpr WindowMetrics MakeWindowMetrics(std::int32_t maximized_width,
                                          std::int32_t maximized_height) {
  const std::int32_t width = maximized_width - 6;
  const std::int32_t height = maximized_height - 6;
  return {width, height, HalfWidth(width)};
}

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Box {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// A horizontal position relative to the half width, as a signed client
// coordinate: on a narrow screen it may lie left of the window.
constexpr std::int32_t FromHalf(std::uint32_t half_width, std::int32_t offset) {
  return static_cast<std::int32_t>(half_width) + offset;
}

// Experiment window: where the question, the feedback and the picture go.
constexpr Point QuestionLine1At(std::uint32_t half) {
  return {FromHalf(half, -320), 500};
}
constexpr Point QuestionLine2At(std::uint32_t half) {
  return {FromHalf(half, -220), 550};
}
constexpr Point CorrectTextAt(std::uint32_t half) {
  return {FromHalf(half, -110), 550};
}
constexpr Point WrongTextAt(std::uint32_t half) {
  return {FromHalf(half, -120), 550};
}
constexpr Point FeedbackPictureAt(std::uint32_t half) {
  return {FromHalf(half, -70), 600};
}

// In every language but Hungarian the question's and the feedback's lines
// have lengths of their own, so each is centred on the feedback picture's
// middle, at the height where the Hungarian line stands: a long line
// cannot run off the window's right, a short one stands over the picture.
constexpr std::int32_t CentredTextX(std::uint32_t half) {
  return FromHalf(half, -20);
}

// The bounding box of the green circle around the chosen side.
constexpr Box CircleAround(Side side, std::uint32_t half) {
  return side == Side::Left
             ? Box{FromHalf(half, -336), 257, FromHalf(half, -100), 493}
             : Box{FromHalf(half, 100), 257, FromHalf(half, 336), 493};
}

// The bitmap resource that shows a FeedbackImage in the feedback picture.
constexpr int FeedbackBitmapId(FeedbackImage image) {
  switch (image) {
    case FeedbackImage::WrongImage:
      return IDB_WRONG;
    case FeedbackImage::CorrectImage:
      return IDB_CORRECT;
    case FeedbackImage::BlankImage:
      break;
  }
  return IDB_BLANK;
}

inline constexpr Rgb kQuestionColour{86, 20, 255};
inline constexpr Rgb kFeedbackTextColour{136, 0, 0};
inline constexpr Rgb kCircleColour{0, 136, 0};
inline constexpr int kCirclePenWidth = 6;

// Status bar: six parts, the last reaching the window's right border (-1).
// Bar parts 0 to 4 take the five StatusFields; part 5 stays empty.
inline constexpr std::array<int, 6> kStatusPartRightEdges{100, 200, 300,
                                                          400, 500, -1};
// The order in which a trial's texts are set: stimulus and target, phase,
// block length, consecutive-correct count, trial number.
inline constexpr std::array<int, 5> kStatusTextOrder{3, 0, 1, 4, 2};

// Instruction window: each screen is body lines in dark red and a last line
// in dark blue, all starting at x 10 (in a right-to-left language all ending
// 10 short of the client area's right edge). Each line is drawn from the
// language's text `id`; `text` is today's Hungarian bytes of it.
struct ScreenLine {
  std::int32_t y = 0;
  std::string_view text;
  TextId id = TextId::Welcome1;
};

struct ScreenText {
  std::span<const ScreenLine> body;
  ScreenLine last;
};

inline constexpr std::int32_t kScreenLineX = 10;
inline constexpr Rgb kScreenBodyColour{136, 0, 0};
inline constexpr Rgb kScreenLastLineColour{0, 0, 136};

inline constexpr std::array<ScreenLine, 6> kWelcomeBody{{
    {10, texts::kWelcome1, TextId::Welcome1},
    {70, texts::kWelcome2, TextId::Welcome2},
    {110, texts::kWelcome3, TextId::Welcome3},
    {150, texts::kWelcome4, TextId::Welcome4},
    {190, texts::kWelcome5, TextId::Welcome5},
    {230, texts::kWelcome6, TextId::Welcome6},
}};
inline constexpr std::array<ScreenLine, 3> kNoticeBody{{
    {10, texts::kNotice1, TextId::Notice1},
    {70, texts::kNotice2, TextId::Notice2},
    {110, texts::kNotice3, TextId::Notice3},
}};
inline constexpr std::array<ScreenLine, 3> kFarewellBody{{
    {10, texts::kFarewell1, TextId::Farewell1},
    {70, texts::kFarewell2, TextId::Farewell2},
    {110, texts::kFarewell3, TextId::Farewell3},
}};

constexpr ScreenText ScreenFor(InfoScreen screen) {
  switch (screen) {
    case InfoScreen::Welcome:
      return {kWelcomeBody,
              {300, texts::kPressLeftWhenReady, TextId::WelcomeLast}};
    case InfoScreen::FeedbackOffNotice:
      return {kNoticeBody,
              {200, texts::kPressLeftWhenReady, TextId::NoticeLast}};
    case InfoScreen::Farewell:
      break;
  }
  return {kFarewellBody, {200, texts::kFarewell4, TextId::FarewellLast}};
}

}  // namespace kelora::shell
