// layout_test.cpp - the shell's pure rules: window metrics, the experiment
// window's geometry, the status-bar parts, the screens' lines and the
// one-second pause.
#include "layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ticks.h"

namespace kelora::shell {
namespace {

struct MetricsCase {
  std::int32_t maximized_width;
  std::int32_t maximized_height;
  WindowMetrics expected;
};

TEST(WindowMetrics, SixPixelsLessAndHalfTheWidth) {
  const MetricsCase cases[] = {
      {1288, 1002, {1282, 996, 641}},
      {1287, 1002, {1281, 996, 640}},  // odd width: the remainder is dropped
      {1926, 1056, {1920, 1050, 960}},
      {7, 7, {1, 1, 0}},
  };
  for (const MetricsCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.maximized_width) + " x " +
                 std::to_string(c.maximized_height));
    const WindowMetrics metrics =
        MakeWindowMetrics(c.maximized_width, c.maximized_height);
    EXPECT_EQ(metrics.width, c.expected.width);
    EXPECT_EQ(metrics.height, c.expected.height);
    EXPECT_EQ(metrics.half_width, c.expected.half_width);
  }
}

TEST(WindowMetrics, HalfWidthShiftsAsUnsigned) {
  EXPECT_EQ(HalfWidth(1281), 640u);
  EXPECT_EQ(HalfWidth(0), 0u);
  // A negative width is shifted as its unsigned value, not divided.
  EXPECT_EQ(HalfWidth(-2), 0x7FFFFFFFu);
}

TEST(ExperimentLayout, CirclesAre236SquaresMirroredAboutTheHalfWidth) {
  for (std::uint32_t half : {0u, 320u, 641u, 960u}) {
    SCOPED_TRACE("half " + std::to_string(half));
    const Box left = CircleAround(Side::Left, half);
    const Box right = CircleAround(Side::Right, half);
    for (const Box& box : {left, right}) {
      EXPECT_EQ(box.right - box.left, 236);
      EXPECT_EQ(box.bottom - box.top, 236);
      EXPECT_EQ(box.top, 257);
    }
    const auto h = static_cast<std::int32_t>(half);
    EXPECT_EQ(h - left.right, right.left - h);
    EXPECT_EQ(h - left.left, right.right - h);
    EXPECT_EQ(left.right, h - 100);
  }
}

struct PositionCase {
  const char* element;
  Point (*at)(std::uint32_t);
  Point at_half_641;
  Point at_half_100;  // a narrow screen: left of the window, not wrapped
};

TEST(ExperimentLayout, PositionsFollowTheHalfWidth) {
  const PositionCase cases[] = {
      {"question line 1", QuestionLine1At, {321, 500}, {-220, 500}},
      {"question line 2", QuestionLine2At, {421, 550}, {-120, 550}},
      {"Helyes!", CorrectTextAt, {531, 550}, {-10, 550}},
      {"Helytelen!", WrongTextAt, {521, 550}, {-20, 550}},
      {"feedback picture", FeedbackPictureAt, {571, 600}, {30, 600}},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.element);
    EXPECT_EQ(c.at(641), c.at_half_641);
    EXPECT_EQ(c.at(100), c.at_half_100);
  }
  EXPECT_EQ(CircleAround(Side::Left, 100), (Box{-236, 257, 0, 493}));
}

TEST(StatusBar, SixPartsTheLastToTheRightBorder) {
  ASSERT_EQ(kStatusPartRightEdges.size(), 6u);
  EXPECT_TRUE(std::is_sorted(kStatusPartRightEdges.begin(),
                             kStatusPartRightEdges.end() - 1));
  EXPECT_EQ(kStatusPartRightEdges.front(), 100);
  EXPECT_EQ(kStatusPartRightEdges[4], 500);
  EXPECT_EQ(kStatusPartRightEdges.back(), -1);
  for (std::size_t i = 1; i + 1 < kStatusPartRightEdges.size(); ++i) {
    EXPECT_EQ(kStatusPartRightEdges[i] - kStatusPartRightEdges[i - 1], 100);
  }
}

TEST(StatusBar, TextOrderSetsEachFieldPartOnce) {
  EXPECT_EQ(kStatusTextOrder, (std::array<int, 5>{3, 0, 1, 4, 2}));
  std::array<int, 5> sorted = kStatusTextOrder;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::array<int, 5>{0, 1, 2, 3, 4}));  // part 5 untouched
}

struct ScreenCase {
  InfoScreen screen;
  std::vector<std::size_t> body_lengths;
  std::vector<std::int32_t> body_ys;
  std::size_t last_length;
  std::int32_t last_y;
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
  return out << "screen " << static_cast<int>(c.screen);
}

class InstructionScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(InstructionScreen, LinesInOrderWithTheirCountsAndPlaces) {
  const ScreenCase& c = GetParam();
  const ScreenText text = ScreenFor(c.screen);
  std::vector<std::size_t> lengths;
  std::vector<std::int32_t> ys;
  for (const ScreenLine& line : text.body) {
    lengths.push_back(line.text.size());
    ys.push_back(line.y);
  }
  EXPECT_EQ(lengths, c.body_lengths);
  EXPECT_EQ(ys, c.body_ys);
  EXPECT_EQ(text.last.text.size(), c.last_length);
  EXPECT_EQ(text.last.y, c.last_y);
}

INSTANTIATE_TEST_SUITE_P(
    AllScreens, InstructionScreen,
    ::testing::Values(
        ScreenCase{InfoScreen::Welcome,
                   {27, 72, 56, 67, 30, 1},
                   {10, 70, 110, 150, 190, 230},
                   47,
                   300},
        ScreenCase{InfoScreen::FeedbackOffNotice,
                   {23, 32, 27},
                   {10, 70, 110},
                   47,
                   200},
        ScreenCase{
            InfoScreen::Farewell, {24, 24, 44}, {10, 70, 110}, 45, 200}));

TEST(InstructionScreen, WelcomeAndNoticeShareTheirLastLine) {
  EXPECT_EQ(ScreenFor(InfoScreen::Welcome).last.text,
            texts::kPressLeftWhenReady);
  EXPECT_EQ(ScreenFor(InfoScreen::FeedbackOffNotice).last.text,
            texts::kPressLeftWhenReady);
  EXPECT_EQ(ScreenFor(InfoScreen::Farewell).last.text, texts::kFarewell4);
}

struct PauseCase {
  const char* name;
  std::uint32_t start;
  std::uint32_t now;
  bool over;
};

TEST(PauseOneSecond, OverOnlyAfterMoreThan1000Ms) {
  const PauseCase cases[] = {
      {"at once", 5000, 5000, false},
      {"exactly 1000 ms", 5000, 6000, false},
      {"1001 ms", 5000, 6001, true},
      {"across 2^31", 0x7FFFFE00u, 0x80000000u + 0x1E9u, true},
      {"just short, across 2^31", 0x7FFFFE00u, 0x80000000u + 0x1E7u, false},
      {"across the wrap", 0xFFFFFF00u, 0x000002E8u, false},  // 1000 ms
      {"past the wrap", 0xFFFFFF00u, 0x000002E9u, true},     // 1001 ms
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PauseIsOver(c.start, c.now), c.over);
  }
}

}  // namespace
}  // namespace kelora::shell
