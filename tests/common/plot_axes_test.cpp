// plot_axes_test.cpp - a plot's frame and axes element by element, in a
// plot's own style and in the default one.
#include "plot_axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelora {
namespace {

constexpr PlotFrame kFrame{50, 20, 250, 120};

// The body of a picture: what comes after its title and background.
std::string Body(const std::string& svg) {
  const std::size_t start = svg.find("<rect");
  return svg.substr(svg.find('\n', start) + 1);
}

TEST(PlotAxes, EveryPartWhereItsStyleSaysAndInTheOrderDrawn) {
  const AxesStyle style{.axis = R"(stroke="black")",
                        .value_mark = 5,
                        .value_label_gap = 8,
                        .value_label = R"(text-anchor="end")",
                        .bottom_mark = 5,
                        .bottom_label_drop = 19,
                        .bottom_label = R"(text-anchor="middle")"};
  SvgWriter svg =
      StartPicture(300, 200, R"(font-size="12")", "Lags & plays", "white");
  const std::vector<PlacedTick> values{{120, "0"}, {70, "5"}};
  const std::vector<PlacedTick> plays{{60, "1"}};
  DrawValueTicks(svg, kFrame, style, values);
  DrawBottomTicks(svg, kFrame, style, plays);
  DrawAxisLines(svg, kFrame, style);
  DrawBottomAxisTitle(svg, kFrame, 40, "Play");
  DrawValueAxisTitle(svg, kFrame, 22, "Lag (ms)");
  const std::string text = svg.Finish();
  EXPECT_EQ(text.substr(0, text.find("<line")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" "
            "height=\"200\" viewBox=\"0 0 300 200\" font-size=\"12\">\n"
            "<title>Lags &amp; plays</title>\n"
            "<rect x=\"0\" y=\"0\" width=\"300\" height=\"200\" "
            "fill=\"white\"/>\n");
  EXPECT_EQ(
      Body(text),
      "<line x1=\"50\" y1=\"120\" x2=\"250\" y2=\"120\" "
      "stroke=\"#e0e0e0\"/>\n"
      "<line x1=\"45\" y1=\"120\" x2=\"50\" y2=\"120\" "
      "stroke=\"black\"/>\n"
      "<text x=\"42\" y=\"124\" text-anchor=\"end\">0</text>\n"
      "<line x1=\"50\" y1=\"70\" x2=\"250\" y2=\"70\" "
      "stroke=\"#e0e0e0\"/>\n"
      "<line x1=\"45\" y1=\"70\" x2=\"50\" y2=\"70\" stroke=\"black\"/>\n"
      "<text x=\"42\" y=\"74\" text-anchor=\"end\">5</text>\n"
      "<line x1=\"60\" y1=\"120\" x2=\"60\" y2=\"125\" "
      "stroke=\"black\"/>\n"
      "<text x=\"60\" y=\"139\" text-anchor=\"middle\">1</text>\n"
      "<line x1=\"50\" y1=\"20\" x2=\"50\" y2=\"120\" stroke=\"black\"/>\n"
      "<line x1=\"50\" y1=\"120\" x2=\"250\" y2=\"120\" "
      "stroke=\"black\"/>\n"
      "<text x=\"150\" y=\"160\" text-anchor=\"middle\">Play</text>\n"
      "<text x=\"22\" y=\"70\" text-anchor=\"middle\" "
      "transform=\"rotate(-90 22 70)\">Lag (ms)</text>\n"
      "</svg>\n");
}

// The default style: no marks on the value axis, small labels; the lowest
// light line left out on request; the note of an empty plot.
TEST(PlotAxes, DefaultStyleLowestLineAndEmptyNote) {
  SvgWriter svg = StartPicture(300, 200, "", "t", "#ffffff");
  const std::vector<PlacedTick> counts{{120, "0"}, {20, "10"}};
  DrawValueTicks(svg, kFrame, AxesStyle{.grid_at_lowest = false}, counts);
  DrawBottomTicks(svg, kFrame, AxesStyle{}, counts);
  DrawEmptyNote(svg, kFrame, "no <values>");
  EXPECT_EQ(Body(svg.Finish()),
            "<text x=\"44\" y=\"124\" text-anchor=\"end\" "
            "font-size=\"11\">0</text>\n"
            "<line x1=\"50\" y1=\"20\" x2=\"250\" y2=\"20\" "
            "stroke=\"#e0e0e0\"/>\n"
            "<text x=\"44\" y=\"24\" text-anchor=\"end\" "
            "font-size=\"11\">10</text>\n"
            "<line x1=\"120\" y1=\"120\" x2=\"120\" y2=\"124\" "
            "stroke=\"#000\"/>\n"
            "<text x=\"120\" y=\"136\" text-anchor=\"middle\" "
            "font-size=\"11\">0</text>\n"
            "<line x1=\"20\" y1=\"120\" x2=\"20\" y2=\"124\" "
            "stroke=\"#000\"/>\n"
            "<text x=\"20\" y=\"136\" text-anchor=\"middle\" "
            "font-size=\"11\">10</text>\n"
            "<text x=\"150\" y=\"70\" text-anchor=\"middle\">no "
            "&lt;values&gt;</text>\n"
            "</svg>\n");
}

}  // namespace
}  // namespace kelora
