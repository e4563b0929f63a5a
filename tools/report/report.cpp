// report.cpp - reads the result files, keeps every examination that reads
// without fault, and writes the tables, the plots and the messages.
#include "report.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "file_system.h"
#include "inputs.h"
#include "learning_curve.h"
#include "measures.h"
#include "report_args.h"
#include "result_reader.h"
#include "tables.h"

namespace kelora::report {
namespace {

// Kelora_P017 gives Kelora_P017_exam1.svg; a name already given to another
// input's plot, also with other case (one file on Windows), gets a number
// after it.
std::string PlotName(const std::string& path, std::size_t exam,
                     std::vector<std::string>& used) {
  const std::string stem =
      path.substr(NameStart(path)) + "_exam" + std::to_string(exam);
  std::string name = stem + ".svg";
  auto taken = [&used](const std::string& candidate) {
    return std::any_of(used.begin(), used.end(), [&](const std::string& u) {
      return SameNameIgnoringCase(u, candidate);
    });
  };
  for (int n = 2; taken(name); ++n) {
    name = stem + "-" + std::to_string(n) + ".svg";
  }
  used.push_back(name);
  return name;
}

}  // namespace

ReportTexts BuildReport(const std::vector<SourceFile>& files,
                        const CsvFormat& format, bool with_plots) {
  ReportTexts texts;
  CsvWriter summary(format);
  CsvWriter trials(format);
  WriteSummaryHeader(summary);
  WriteTrialsHeader(trials);
  std::vector<std::string> plot_names;
  for (const SourceFile& file : files) {
    const ReadResult read = ReadResultFile(file.bytes);
    for (const ReadError& error : read.errors) {
      texts.messages.push_back(file.path + ":" + std::to_string(error.line) +
                               ": " + error.message);
    }
    for (const ReadError& warning : read.warnings) {
      texts.warnings.push_back(file.path + ":" + std::to_string(warning.line) +
                               ": warning: " + warning.message);
    }
    const std::string name = PathText(file.path);
    for (const Examination& exam : read.examinations) {
      const Measures measures = ComputeMeasures(exam);
      const ExaminationRow row{name, exam, measures};
      WriteSummaryRow(summary, row);
      WriteTrialRows(trials, row);
      if (with_plots) {
        texts.plots.push_back({PlotName(file.path, exam.index, plot_names),
                               LearningCurveSvg(row)});
      }
    }
  }
  texts.summary = summary.text();
  texts.trials = trials.text();
  return texts;
}

namespace {

// A result file is never written over: an output aimed at one, as when the
// name after --summary was forgotten and the option took the first input,
// is refused. Its first two lines tell a result file.
bool RefuseResultFile(const std::string& path, std::ostream& err) {
  if (KindOf(path) != PathKind::File) return false;
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes ||
      !ReadResultFile(std::string_view(*bytes).substr(0, 64)).is_result_file) {
    return false;
  }
  err << path << ": is a result file: not written over\n";
  return true;
}

// Writes one table to its file or to standard output.
bool Emit(const std::string& target, const std::string& text, std::ostream& out,
          std::ostream& err) {
  if (target == kStandardOutput) {
    out << text;
    out.flush();
    if (!out) {
      err << "kelora-report: cannot write to standard output\n";
      return false;
    }
    return true;
  }
  if (RefuseResultFile(target, err)) return false;
  std::string error;
  if (!WriteWholeFile(target, text, error)) {
    err << target << ": cannot write: " << error << "\n";
    return false;
  }
  return true;
}

// Why the tables cannot be written where they are asked for: both to one
// file, or over one of the inputs.
std::optional<std::string> OutputClash(const ReportOptions& options,
                                       const InputFiles& inputs) {
  std::vector<std::pair<const char*, std::string>> outputs;
  if (options.summary != kStandardOutput) {
    outputs.emplace_back("--summary", options.summary);
  }
  if (options.trials && *options.trials != kStandardOutput) {
    outputs.emplace_back("--trials", *options.trials);
  }
  if (outputs.size() == 2 && SameFile(outputs[0].second, outputs[1].second)) {
    return "--summary and --trials name the same file: " + outputs[1].second;
  }
  for (const auto& [option, output] : outputs) {
    const std::optional<FileIdentity> identity = IdentityOf(output);
    if (!identity) continue;  // not there yet, so no input
    for (const std::string& input : inputs.paths) {
      if (IdentityOf(input) == identity) {
        return std::string(option) + " " + output + " is an input (" + input +
               "); it would be overwritten";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
  const ReportArgs parsed = ParseReportArgs(args);
  if (parsed.help) {
    out << kReportUsage;
    return 0;
  }
  if (parsed.columns) {
    out << ColumnDocumentation();
    return 0;
  }
  if (!parsed.options) {
    err << "kelora-report: " << parsed.error << " (see --help)\n";
    return 2;
  }
  const ReportOptions& options = *parsed.options;

  const InputFiles inputs = FindInputFiles(options.inputs);
  if (const std::optional<std::string> clash = OutputClash(options, inputs)) {
    err << "kelora-report: " << *clash << "\n";
    return 2;
  }
  bool left_out = false;
  for (const std::string& error : inputs.errors) {
    err << error << "\n";
    left_out = true;
  }
  for (const std::string& repeat : inputs.repeats) err << repeat << "\n";
  std::vector<SourceFile> files;
  for (const std::string& path : inputs.paths) {
    std::string error;
    std::optional<std::string> bytes = ReadWholeFile(path, error);
    if (!bytes) {
      err << path << ": cannot read: " << error << "\n";
      left_out = true;
      continue;
    }
    files.push_back({path, std::move(*bytes)});
  }

  const ReportTexts texts =
      BuildReport(files, options.format, options.plots.has_value());
  for (const std::string& message : texts.messages) {
    err << message << "\n";
    left_out = true;
  }
  for (const std::string& warning : texts.warnings) err << warning << "\n";

  bool written = Emit(options.summary, texts.summary, out, err);
  if (options.trials) {
    written = Emit(*options.trials, texts.trials, out, err) && written;
  }
  if (options.plots) {
    std::string error;
    if (!MakeFolder(*options.plots, error)) {
      err << *options.plots << ": cannot make the plots folder: " << error
          << "\n";
      written = false;
    } else {
      for (const Plot& plot : texts.plots) {
        const std::string path = JoinPath(*options.plots, plot.file_name);
        if (RefuseResultFile(path, err)) {
          written = false;
        } else if (!WriteWholeFile(path, plot.svg, error)) {
          err << path << ": cannot write: " << error << "\n";
          written = false;
        }
      }
    }
  }
  return left_out || !written ? 1 : 0;
}

}  // namespace kelora::report
