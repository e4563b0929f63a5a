// plot_axes.h - the frame and axes of the tools' plots, on the SVG writer:
// the picture's background and title, the value axis up the left side with
// a light line across at each of its ticks, the bottom axis with its tick
// marks, the two axis lines, the axes' titles and the note of an empty
// plot. For kelora-report's learning curves and group plots and
// kelora-check's onsets plot. Each plot keeps its own look in an AxesStyle
// and its own ticks (where they lie comes from the plot's scale, which
// labels they carry from its tick choice, axis_ticks.h) and draws the parts
// in the order it needs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "svg.h"

namespace kelora {

// A plot's area on the picture, in pixels: the value axis runs up its left
// edge, the bottom axis along its bottom edge.
struct PlotFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
  int MiddleX() const { return (left + right) / 2; }
  int MiddleY() const { return (top + bottom) / 2; }
};

// A tick at its place along its axis (y for the value axis, x for the
// bottom one), and its label.
struct PlacedTick {
  int at = 0;
  std::string label;
};

// How a plot draws its axes.
struct AxesStyle {
  std::string_view axis = R"(stroke="#000")";  // axis lines, tick marks
  std::string_view grid = R"(stroke="#e0e0e0")";
  // Whether the lowest value tick has its light line too: a plot whose
  // value axis starts on the bottom axis may leave it out.
  bool grid_at_lowest = true;
  int value_mark = 0;       // tick marks left of the value axis; 0: none
  int value_label_gap = 6;  // the value labels end this far left of it
  std::string_view value_label = R"(text-anchor="end" font-size="11")";
  int bottom_mark = 4;         // tick marks below the bottom axis
  int bottom_label_drop = 16;  // the bottom labels' baseline below it
  std::string_view bottom_label = R"(text-anchor="middle" font-size="11")";
};

// A picture of width by height with a background filling it and a title.
SvgWriter StartPicture(int width, int height, std::string_view root_attributes,
                       std::string_view title_utf8,
                       std::string_view background);

// The value axis' ticks, lowest first: a light line across the frame at
// each, its mark and its label.
void DrawValueTicks(SvgWriter& svg, const PlotFrame& frame,
                    const AxesStyle& style, std::span<const PlacedTick> ticks);

// The bottom axis' ticks: a mark below the axis at each, and its label.
void DrawBottomTicks(SvgWriter& svg, const PlotFrame& frame,
                     const AxesStyle& style, std::span<const PlacedTick> ticks);

// The value axis up the frame's left edge, then the bottom axis.
void DrawAxisLines(SvgWriter& svg, const PlotFrame& frame,
                   const AxesStyle& style);

// The value axis' title turned to read upwards, centred on the frame's
// height, its baseline at x.
void DrawValueAxisTitle(SvgWriter& svg, const PlotFrame& frame, int x,
                        std::string_view title_utf8);

// The bottom axis' title centred below the frame, its baseline drop pixels
// below the bottom axis.
void DrawBottomAxisTitle(
    SvgWriter& svg, const PlotFrame& frame, int drop,
    std::string_view title_utf8,
    std::string_view attributes = R"(text-anchor="middle")");

// What a plot without values says, in the middle of its frame.
void DrawEmptyNote(SvgWriter& svg, const PlotFrame& frame,
                   std::string_view text_utf8);

}  // namespace kelora
