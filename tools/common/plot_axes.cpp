// plot_axes.cpp - the parts of a plot's frame and axes.
#include "plot_axes.h"

namespace kelora {

// Draws the separate parts of a plot's frame onto an SvgWriter that the caller holds. StartPicture
// creates that writer and comes first, so that its background lies beneath everything drawn later.
// The other functions keep no state: they take positions from the PlotFrame and the ticks, in
// pixels with y growing downwards, and the tick and axis line functions take their look from the
// AxesStyle.
SvgWriter StartPicture(int width, int height, std::string_view root_attributes,
                       std::string_view title_utf8,
                       std::string_view background) {
  SvgWriter svg(width, height, root_attributes);
  svg.Title(title_utf8);
  svg.Rect(0, 0, width, height, "fill=\"" + std::string(background) + "\"");
  return svg;
}

void DrawValueTicks(SvgWriter& svg, const PlotFrame& frame,
                    const AxesStyle& style, std::span<const PlacedTick> ticks) {
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    const PlacedTick& tick = ticks[k];
    // Index 0 is the lowest tick only because the caller passes the ticks lowest first; in another
    // order the wrong grid line would be left out.
    if (k > 0 || style.grid_at_lowest) {
      svg.Line(frame.left, tick.at, frame.right, tick.at, style.grid);
    }
    if (style.value_mark > 0) {
      svg.Line(frame.left - style.value_mark, tick.at, frame.left, tick.at,
               style.axis);
    }
    // Four pixels down centres the label's digits on the tick.
    svg.Text(frame.left - style.value_label_gap, tick.at + 4, tick.label,
             style.value_label);
  }
}

void DrawBottomTicks(SvgWriter& svg, const PlotFrame& frame,
                     const AxesStyle& style,
                     std::span<const PlacedTick> ticks) {
  for (const PlacedTick& tick : ticks) {
    svg.Line(tick.at, frame.bottom, tick.at, frame.bottom + style.bottom_mark,
             style.axis);
    svg.Text(tick.at, frame.bottom + style.bottom_label_drop, tick.label,
             style.bottom_label);
  }
}

void DrawAxisLines(SvgWriter& svg, const PlotFrame& frame,
                   const AxesStyle& style) {
  svg.Line(frame.left, frame.top, frame.left, frame.bottom, style.axis);
  svg.Line(frame.left, frame.bottom, frame.right, frame.bottom, style.axis);
}

void DrawValueAxisTitle(SvgWriter& svg, const PlotFrame& frame, int x,
                        std::string_view title_utf8) {
  const std::string middle = std::to_string(frame.MiddleY());
  // The rotation is centred on the text's own anchor, so the title turns in place; without a
  // centre SVG would turn it about the origin. With x 14 and a frame from 20 to 220 it is
  // rotate(-90 14 120).
  svg.Text(x, frame.MiddleY(), title_utf8,
           "text-anchor=\"middle\" transform=\"rotate(-90 " +
               std::to_string(x) + " " + middle + ")\"");
}

void DrawBottomAxisTitle(SvgWriter& svg, const PlotFrame& frame, int drop,
                         std::string_view title_utf8,
                         std::string_view attributes) {
  svg.Text(frame.MiddleX(), frame.bottom + drop, title_utf8, attributes);
}

void DrawEmptyNote(SvgWriter& svg, const PlotFrame& frame,
                   std::string_view text_utf8) {
  svg.Text(frame.MiddleX(), frame.MiddleY(), text_utf8,
           R"(text-anchor="middle")");
}

}  // namespace kelora
