// svg_test.cpp - the SVG writer's document, element by element, and the
// escaping of its text.
#include "svg.h"

#include <gtest/gtest.h>

#include <string>

namespace kelora {
namespace {

TEST(SvgWriter, EveryElementOnWholePixels) {
  SvgWriter svg(40, 30, R"(font-size="12")");
  svg.Title("A & B");
  svg.Rect(0, 0, 40, 30, R"(fill="#fff")");
  svg.Line(1, 2, 3, 4, "");
  svg.Polyline({{0, 0}, {5, -6}}, R"(fill="none")");
  svg.Text(7, 8, "<x>", R"(text-anchor="end")");
  svg.Circle(9, 10, 2, R"(fill="red")", "");
  svg.Circle(11, 12, 3, "", "p: 1");
  svg.Polygon({{1, 1}, {4, 1}, {2, 3}}, R"(fill="blue")", "");
  svg.Polygon({{5, 5}, {6, 7}, {4, 7}}, R"(stroke="#000")", "q < 2");
  EXPECT_EQ(svg.Finish(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
            "height=\"30\" viewBox=\"0 0 40 30\" font-size=\"12\">\n"
            "<title>A &amp; B</title>\n"
            "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" "
            "fill=\"#fff\"/>\n"
            "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>\n"
            "<polyline points=\"0,0 5,-6\" fill=\"none\"/>\n"
            "<text x=\"7\" y=\"8\" text-anchor=\"end\">&lt;x&gt;</text>\n"
            "<circle cx=\"9\" cy=\"10\" r=\"2\" fill=\"red\"/>\n"
            "<circle cx=\"11\" cy=\"12\" r=\"3\"><title>p: 1</title>"
            "</circle>\n"
            "<polygon points=\"1,1 4,1 2,3\" fill=\"blue\"/>\n"
            "<polygon points=\"5,5 6,7 4,7\" stroke=\"#000\"><title>q &lt; "
            "2</title></polygon>\n"
            "</svg>\n");
}

TEST(EscapeXml, SpecialAndControlCharacters) {
  EXPECT_EQ(EscapeXml("Lab \"B\" & <C> 'D'"),
            "Lab &quot;B&quot; &amp; &lt;C&gt; &apos;D&apos;");
  EXPECT_EQ(EscapeXml("Sz\u0151ke"), "Sz\u0151ke");
  EXPECT_EQ(EscapeXml(std::string("a\0b\x1F"
                                  "c\td",
                                  7)),
            "a\uFFFDb\uFFFDc\td");
}

}  // namespace
}  // namespace kelora
