// svg.cpp - the elements of the SVG writer and XML escaping.
#include "svg.h"

namespace kelora {

std::string EscapeXml(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' &&
            c != '\r') {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

namespace {

void Attribute(std::string& out, const char* name, int value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += std::to_string(value);
  out += '"';
}

void Close(std::string& out, std::string_view attributes) {
  if (!attributes.empty()) {
    out += ' ';
    out.append(attributes);
  }
  out += "/>\n";
}

// The element's end: "/>" without a tooltip, else the tooltip as its
// child and the closing tag.
void CloseWithTitle(std::string& out, std::string_view element,
                    std::string_view attributes, std::string_view title_utf8) {
  if (title_utf8.empty()) {
    Close(out, attributes);
    return;
  }
  if (!attributes.empty()) {
    out += ' ';
    out.append(attributes);
  }
  out += "><title>" + EscapeXml(title_utf8) + "</title></";
  out.append(element);
  out += ">\n";
}

void Points(std::string& out, const std::vector<std::pair<int, int>>& points) {
  out += " points=\"";
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k > 0) out += ' ';
    out += std::to_string(points[k].first) + "," +
           std::to_string(points[k].second);
  }
  out += "\"";
}

}  // namespace

SvgWriter::SvgWriter(int width, int height, std::string_view root_attributes) {
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text_ += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  Attribute(text_, "width", width);
  Attribute(text_, "height", height);
  text_ += " viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\"";
  if (!root_attributes.empty()) {
    text_ += ' ';
    text_.append(root_attributes);
  }
  text_ += ">\n";
}

void SvgWriter::Title(std::string_view utf8) {
  text_ += "<title>";
  text_ += EscapeXml(utf8);
  text_ += "</title>\n";
}

void SvgWriter::Rect(int x, int y, int width, int height,
                     std::string_view attributes) {
  text_ += "<rect";
  Attribute(text_, "x", x);
  Attribute(text_, "y", y);
  Attribute(text_, "width", width);
  Attribute(text_, "height", height);
  Close(text_, attributes);
}

void SvgWriter::Line(int x1, int y1, int x2, int y2,
                     std::string_view attributes) {
  text_ += "<line";
  Attribute(text_, "x1", x1);
  Attribute(text_, "y1", y1);
  Attribute(text_, "x2", x2);
  Attribute(text_, "y2", y2);
  Close(text_, attributes);
}

void SvgWriter::Polyline(const std::vector<std::pair<int, int>>& points,
                         std::string_view attributes) {
  text_ += "<polyline";
  Points(text_, points);
  Close(text_, attributes);
}

void SvgWriter::Text(int x, int y, std::string_view utf8,
                     std::string_view attributes) {
  text_ += "<text";
  Attribute(text_, "x", x);
  Attribute(text_, "y", y);
  if (!attributes.empty()) {
    text_ += ' ';
    text_.append(attributes);
  }
  text_ += '>';
  text_ += EscapeXml(utf8);
  text_ += "</text>\n";
}

void SvgWriter::Circle(int cx, int cy, int r, std::string_view attributes,
                       std::string_view title_utf8) {
  text_ += "<circle";
  Attribute(text_, "cx", cx);
  Attribute(text_, "cy", cy);
  Attribute(text_, "r", r);
  CloseWithTitle(text_, "circle", attributes, title_utf8);
}

void SvgWriter::Polygon(const std::vector<std::pair<int, int>>& points,
                        std::string_view attributes,
                        std::string_view title_utf8) {
  text_ += "<polygon";
  Points(text_, points);
  CloseWithTitle(text_, "polygon", attributes, title_utf8);
}

std::string SvgWriter::Finish() {
  text_ += "</svg>\n";
  return std::move(text_);
}

}  // namespace kelora
