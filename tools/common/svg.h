// svg.h - a small SVG writer: shapes and text on whole-pixel coordinates,
// written as one standalone UTF-8 document. kelora-report's learning curves
// and group plots and kelora-check's onsets plot are drawn with it, and
// kelora-report's overview page escapes its text with EscapeXml.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelora {

// Each shape takes its geometry and a string of further attributes written
// as they are, e.g. R"(fill="#2e7d32")".
class SvgWriter {
 public:
  SvgWriter(int width, int height, std::string_view root_attributes = {});

  void Title(std::string_view utf8);
  void Rect(int x, int y, int width, int height, std::string_view attributes);
  void Line(int x1, int y1, int x2, int y2, std::string_view attributes);
  void Polyline(const std::vector<std::pair<int, int>>& points,
                std::string_view attributes);
  void Text(int x, int y, std::string_view utf8, std::string_view attributes);
  // A circle with a tooltip of its own (empty: none).
  void Circle(int cx, int cy, int r, std::string_view attributes,
              std::string_view title_utf8);
  // A closed shape through the points, with a tooltip as above.
  void Polygon(const std::vector<std::pair<int, int>>& points,
               std::string_view attributes, std::string_view title_utf8);

  // The whole document; the writer is not used afterwards.
  std::string Finish();

 private:
  std::string text_;
};

// Text with the five XML special characters escaped and the control
// characters that XML does not allow replaced by U+FFFD.
std::string EscapeXml(std::string_view utf8);

}  // namespace kelora
