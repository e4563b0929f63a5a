// learning_curve.cpp - lays out the learning curve on whole pixels: a strip
// of answers above, cumulative counts below, one column per answer.
#include "learning_curve.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "axis_ticks.h"
#include "code_page_1250_utf8.h"
#include "plot_axes.h"
#include "svg.h"

namespace kelora::report {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 480;
constexpr int kLeft = 70;  // plot area, left and right
constexpr int kRight = 870;
constexpr int kPlotWidth = kRight - kLeft;
// The strip above the plot: one lane each for the correct answers, the
// wrong ones, the test items and the criterion runs.
constexpr int kPhaseLabelY = 84;
constexpr int kCorrectLaneTop = 92;
constexpr int kWrongLaneTop = 110;
constexpr int kLaneHeight = 14;
constexpr int kTestLaneTop = 128;
constexpr int kCriterionLaneTop = 142;
constexpr int kThinLaneHeight = 8;
constexpr int kPlotTop = 166;  // cumulative counts
constexpr int kPlotBottom = 410;
constexpr int kBoundaryTop = 76;

constexpr const char* kCorrectColour = "#2e7d32";
constexpr const char* kWrongColour = "#c62828";
constexpr const char* kTestColour = "#283593";
constexpr const char* kRunColour = "#f9a825";

std::string Fill(const char* colour) {
  return std::string("fill=\"") + colour + "\"";
}

// The smallest of 1, 2, 5, 10, 20, 50, ... that cuts count into at most
// max_steps steps.
int CountStep(int count, int max_steps) {
  return static_cast<int>(RoundStepForSteps(count, max_steps, 1));
}

// The counts' plot below the strip.
constexpr PlotFrame kCountsFrame{kLeft, kPlotTop, kRight, kPlotBottom};
// No light line at 0: the bottom axis is there.
constexpr AxesStyle kCountsAxes{.grid_at_lowest = false};

// The heading's second line holds the path, the examination, the date and
// the experimenter. About this many characters fit in the width of the
// plot; a longer path is shortened in the middle, and a line that is still
// too long (a long experimenter's name) is drawn narrower.
constexpr std::size_t kHeadingCharacters = 110;
constexpr std::size_t kShortestPath = 24;

std::vector<std::string_view> Characters(std::string_view utf8) {
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t from = at;
    NextUtf8(utf8, at);  // a byte that begins no character counts as one
    characters.push_back(utf8.substr(from, at - from));
  }
  return characters;
}

// The path in at most budget characters: its beginning and its end (the
// file's name), with an ellipsis between them.
std::string ShortenedPath(std::string_view path, std::size_t budget) {
  const std::vector<std::string_view> characters = Characters(path);
  if (characters.size() <= budget) return std::string(path);
  const std::size_t tail = budget * 2 / 3;
  const std::size_t head = budget - tail - 1;
  std::string text;
  for (std::size_t i = 0; i < head; ++i) text += characters[i];
  text += "\xE2\x80\xA6";  // "..." as one character
  for (std::size_t i = characters.size() - tail; i < characters.size(); ++i) {
    text += characters[i];
  }
  return text;
}

std::string DateTime(const Examination& exam) {
  if (!exam.date) return "no date";
  return DateText(exam) + " " + TimeText(exam);
}

std::string Ratio(const char* name, const std::optional<Fraction>& ratio,
                  char decimal_mark) {
  return std::string(" \xC2\xB7 ") + name + " " +
         (ratio ? FormatFixed(*ratio, 4, decimal_mark) : "-");
}

class Layout {
 public:
  explicit Layout(std::size_t answers) : answers_(static_cast<int>(answers)) {}

  // Left edge of the column of answer index i (0-based); X(answers) is the
  // right end of the plot.
  int X(std::size_t i) const {
    if (answers_ == 0) return kLeft;
    return kLeft + static_cast<int>(static_cast<std::int64_t>(i) * kPlotWidth /
                                    answers_);
  }
  int Centre(std::size_t i) const { return (X(i) + X(i + 1)) / 2; }
  // Drawn width of an answer's mark: a one-pixel gap when there is room.
  int MarkWidth(std::size_t i) const {
    const int w = X(i + 1) - X(i);
    return w >= 3 ? w - 1 : std::max(w, 1);
  }

 private:
  int answers_;
};

struct PhaseSpan {
  std::uint32_t phase;
  std::size_t first;  // index of its first answer
  std::size_t count;  // its answers
};

std::vector<PhaseSpan> PhaseSpans(const Examination& exam) {
  std::vector<PhaseSpan> spans;
  for (std::uint32_t p = 1; p <= exam.phases_started; ++p) {
    spans.push_back({p, 0, 0});
  }
  std::size_t index = 0;
  for (const TrialRecord& t : exam.trials) {
    PhaseSpan& span = spans[t.phase - 1];
    if (span.count == 0) span.first = index;
    ++span.count;
    ++index;
  }
  // A phase with no answer yet begins where the answers end.
  for (PhaseSpan& span : spans) {
    if (span.count == 0) span.first = exam.trials.size();
  }
  return spans;
}

void DrawHeading(SvgWriter& svg, const ExaminationRow& row, char decimal_mark) {
  const Examination& exam = row.exam;
  const std::string name = exam.participant.empty()
                               ? std::string("(no participant name)")
                               : NameInUtf8(exam, exam.participant);
  svg.Text(kLeft, 24, name, R"(font-size="16" font-weight="bold")");
  std::string rest = ", examination " + std::to_string(exam.index) +
                     " \xC2\xB7 " + DateTime(exam);
  if (!exam.experimenter.empty()) {
    rest += " \xC2\xB7 experimenter " + NameInUtf8(exam, exam.experimenter);
  }
  const std::size_t rest_length = Characters(rest).size();
  const std::size_t budget =
      std::max(kHeadingCharacters - std::min(rest_length, kHeadingCharacters),
               kShortestPath);
  const std::string line = ShortenedPath(row.file, budget) + rest;
  svg.Text(kLeft, 44, line,
           Characters(line).size() > kHeadingCharacters
               ? "textLength=\"" + std::to_string(kRight - kLeft) +
                     "\" lengthAdjust=\"spacingAndGlyphs\""
               : std::string());
  const Measures& m = row.measures;
  std::string status =
      exam.completed
          ? std::string("completed")
          : std::string(exam.cut ? "cut off" : "ended early") + " in phase " +
                std::to_string(exam.phases_started) + " after " +
                std::to_string(exam.trials.size()) + " answers";
  status += " \xC2\xB7 NAT " + std::to_string(m.acquisition.trials);
  status += Ratio("ALER", m.acquisition.error_ratio, decimal_mark);
  status += Ratio("RER", m.retrieval.error_ratio, decimal_mark);
  status += Ratio("GER", m.generalisation.error_ratio, decimal_mark);
  svg.Text(kLeft, 62, status, "");
}

void DrawPhases(SvgWriter& svg, const Examination& exam, const Layout& x) {
  svg.Text(kLeft - 6, kPhaseLabelY, "phase", R"(text-anchor="end")");
  for (const PhaseSpan& span : PhaseSpans(exam)) {
    const int from = x.X(span.first);
    const int to = x.X(span.first + span.count);
    const std::string label = span.phase == kPhaseCount
                                  ? std::string("test")
                                  : std::to_string(span.phase);
    svg.Text((from + to) / 2, kPhaseLabelY, label, R"(text-anchor="middle")");
    if (span.phase > 1) {
      svg.Line(from, kBoundaryTop, from, kPlotBottom,
               R"(stroke="#757575" stroke-dasharray="4 3")");
    }
    // The run of N correct answers that passed the phase, two pixels short
    // at both ends so that the runs of phases without errors stay apart.
    const std::uint32_t n = PhaseAt(span.phase - 1).block_length;
    if (span.phase < exam.phases_started && span.count >= n) {
      const int run_from = x.X(span.first + span.count - n);
      svg.Rect(run_from + 2, kCriterionLaneTop, std::max(to - run_from - 4, 1),
               kThinLaneHeight, Fill(kRunColour));
    }
  }
}

void DrawAnswers(SvgWriter& svg, const Examination& exam, const Layout& x) {
  svg.Text(kLeft - 6, kCorrectLaneTop + 11, "correct",
           R"(text-anchor="end" font-size="11")");
  svg.Text(kLeft - 6, kWrongLaneTop + 11, "wrong",
           R"(text-anchor="end" font-size="11")");
  svg.Text(kLeft - 6, kTestLaneTop + 8, "test item",
           R"(text-anchor="end" font-size="11")");
  svg.Text(kLeft - 6, kCriterionLaneTop + 8, "criterion",
           R"(text-anchor="end" font-size="11")");
  for (std::size_t i = 0; i < exam.trials.size(); ++i) {
    const TrialRecord& t = exam.trials[i];
    svg.Rect(x.X(i), t.correct ? kCorrectLaneTop : kWrongLaneTop,
             x.MarkWidth(i), kLaneHeight,
             Fill(t.correct ? kCorrectColour : kWrongColour));
    if (t.test_item) {
      svg.Rect(x.X(i), kTestLaneTop, x.MarkWidth(i), kThinLaneHeight,
               Fill(kTestColour));
    }
  }
}

void DrawCounts(SvgWriter& svg, const Examination& exam, const Layout& x) {
  int correct = 0, wrong = 0;
  for (const TrialRecord& t : exam.trials) (t.correct ? correct : wrong)++;
  const int most = std::max({correct, wrong, 1});
  const int step = CountStep(most, 8);
  const int top = (most + step - 1) / step * step;
  auto y = [top](int count) {
    return kPlotBottom - count * (kPlotBottom - kPlotTop) / top;
  };
  std::vector<PlacedTick> count_ticks;
  for (int v = 0; v <= top; v += step) {
    count_ticks.push_back({y(v), std::to_string(v)});
  }
  DrawValueTicks(svg, kCountsFrame, kCountsAxes, count_ticks);
  DrawValueAxisTitle(svg, kCountsFrame, 18, "cumulative answers");
  DrawAxisLines(svg, kCountsFrame, kCountsAxes);

  const std::size_t answers = exam.trials.size();
  if (answers == 0) {
    DrawEmptyNote(svg, kCountsFrame, "no answers recorded");
    return;
  }
  const int x_step = CountStep(static_cast<int>(answers), 15);
  std::vector<PlacedTick> answer_ticks;
  for (std::size_t t = static_cast<std::size_t>(x_step); t <= answers;
       t += static_cast<std::size_t>(x_step)) {
    answer_ticks.push_back({x.Centre(t - 1), std::to_string(t)});
  }
  DrawBottomTicks(svg, kCountsFrame, kCountsAxes, answer_ticks);
  DrawBottomAxisTitle(svg, kCountsFrame, 34, "answer number");

  std::vector<std::pair<int, int>> correct_line{{kLeft, y(0)}};
  std::vector<std::pair<int, int>> wrong_line{{kLeft, y(0)}};
  int c = 0, w = 0;
  for (std::size_t i = 0; i < answers; ++i) {
    (exam.trials[i].correct ? c : w)++;
    correct_line.push_back({x.Centre(i), y(c)});
    wrong_line.push_back({x.Centre(i), y(w)});
  }
  svg.Polyline(correct_line, std::string(R"(fill="none" stroke-width="2" )") +
                                 "stroke=\"" + kCorrectColour + "\"");
  svg.Polyline(wrong_line, std::string(R"(fill="none" stroke-width="2" )") +
                               "stroke=\"" + kWrongColour + "\"");
}

void DrawLegend(SvgWriter& svg) {
  constexpr int y = 466;
  int at = kLeft;
  auto swatch = [&](const char* colour, const char* label, int width) {
    svg.Rect(at, y - 10, 12, 12, Fill(colour));
    svg.Text(at + 17, y, label, "");
    at += width;
  };
  auto stroke = [&](const char* colour, const char* label, int width) {
    svg.Line(at, y - 4, at + 18, y - 4,
             std::string("stroke-width=\"2\" stroke=\"") + colour + "\"");
    svg.Text(at + 23, y, label, "");
    at += width;
  };
  swatch(kCorrectColour, "correct", 80);
  swatch(kWrongColour, "wrong", 70);
  swatch(kTestColour, "test item (*)", 110);
  swatch(kRunColour, "criterion run", 115);
  stroke(kCorrectColour, "cumulative correct", 150);
  stroke(kWrongColour, "cumulative wrong", 140);
}

}  // namespace

std::string LearningCurveSvg(const ExaminationRow& row, char decimal_mark) {
  const Examination& exam = row.exam;
  SvgWriter svg = StartPicture(
      kWidth, kHeight,
      R"(font-family="DejaVu Sans, Arial, sans-serif" font-size="12")",
      "Learning curve of " + NameInUtf8(exam, exam.participant) + ", " +
          std::string(row.file) + ", examination " + std::to_string(exam.index),
      "#ffffff");
  const Layout x(exam.trials.size());
  DrawHeading(svg, row, decimal_mark);
  DrawPhases(svg, exam, x);
  DrawAnswers(svg, exam, x);
  DrawCounts(svg, exam, x);
  DrawLegend(svg);
  return svg.Finish();
}

}  // namespace kelora::report
