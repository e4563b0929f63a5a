// report.cpp - reads the result files, keeps every examination that reads
// without fault, and writes the tables, the plots and the messages.
#include "report.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "code_page_1250_utf8.h"
#include "file_system.h"
#include "folders.h"
#include "formula_start.h"
#include "group_summary.h"
#include "inputs.h"
#include "learning_curve.h"
#include "measures.h"
#include "overview_page.h"
#include "reference_plot.h"
#include "report_args.h"
#include "result_reader.h"
#include "self_test.h"
#include "share.h"
#include "sounds.h"
#include "tables.h"

#ifndef KELORA_VERSION
#define KELORA_VERSION "unknown"
#endif

namespace kelora::report {
namespace {

// The plots' names given so far, compared as file names are on Windows.
struct PlotNames {
  NamesIgnoringCase used;
  // For each stem, the number below which all are taken.
  std::unordered_map<std::string, int> next_number;
};

// Kelora_P017 gives curve_Kelora_P017_exam1.svg, which no pattern of
// result files (Kelora_*) takes in; a name already given to another input's
// plot, also with other case (one file on Windows), gets a number after it.
std::string PlotName(const std::string& path, std::size_t exam,
                     PlotNames& names) {
  const std::string stem = std::string(kPlotPrefix) +
                           WritableName(path.substr(NameStart(path))) +
                           "_exam" + std::to_string(exam);
  int& n = names.next_number.try_emplace(stem, 2).first->second;
  std::string name = stem + ".svg";
  while (!names.used.Insert(name)) {
    name = stem + "-" + std::to_string(n++) + ".svg";
  }
  return name;
}

// A name that a spreadsheet would run as a formula is written as the file
// holds it (the tables carry no types), with one warning per file and name.
void WarnOfFormulaStart(const std::string& path, const char* role,
                        const std::string& utf8_name,
                        std::vector<std::string>& warned,
                        std::vector<std::string>& warnings) {
  const char start = FormulaStart(utf8_name);
  if (start == 0) return;
  const std::string key = role + std::string(1, '\0') + utf8_name;
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
  warned.push_back(key);
  warnings.push_back(path + ": warning: " + role + " \"" + utf8_name +
                     "\" begins with \"" + start +
                     "\", which a spreadsheet takes for a formula");
}

// What the warning of a participant in the groups table says after the
// name.
std::string NotCountedWarning(const NotCounted& left,
                              const std::string& group_by) {
  switch (left.reason) {
    case NotCountedReason::kNoGroup:
      return "has no value in column \"" + group_by + "\"; counted in no group";
    case NotCountedReason::kNoneCompleted:
      return "has no completed examination; not counted in group \"" +
             left.group + "\"";
    case NotCountedReason::kNoExamination:
    case NotCountedReason::kNoRow:
      break;
  }
  return "is in no examination read";
}

}  // namespace

ReportTexts BuildReport(const std::vector<SourceFile>& files,
                        const CsvFormat& format, bool with_plots,
                        const StudyData& given) {
  // The groups table's numbers in the tables' decimal mark.
  StudyData study = given;
  std::optional<GroupTable> groups;
  if (given.groups) {
    groups = given.groups->InDecimalMark(format.decimal_mark);
    study.groups = &*groups;
  }
  ReportTexts texts;
  CsvWriter summary(format);
  CsvWriter trials(format);
  CsvWriter phases(format);
  const std::vector<std::string> no_columns;
  const std::vector<std::string>& joined_names =
      study.groups ? study.groups->columns : no_columns;
  const std::vector<std::string> no_row(joined_names.size());
  const bool sounds = study.sounds != nullptr;
  // The reference's columns come after the measures, before the joined ones.
  const std::vector<std::string> reference_columns =
      study.reference ? ReferenceColumns() : std::vector<std::string>();
  std::vector<std::string> after_measures = reference_columns;
  after_measures.insert(after_measures.end(), joined_names.begin(),
                        joined_names.end());
  const std::optional<std::size_t> age_column =
      study.groups ? AgeColumnOf(study.groups->columns) : std::nullopt;
  std::vector<std::string> warned_of_reference;
  WriteSummaryHeader(summary, after_measures, sounds);
  WriteTrialsHeader(trials, sounds, joined_names);
  WritePhasesHeader(phases, joined_names);
  PlotNames plot_names;
  std::vector<StudyExamination> study_exams;
  std::set<std::string> without_row;  // warned of once each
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
    texts.files.push_back({name, read.examinations.size()});
    std::vector<std::string> formula_names;
    for (const Examination& exam : read.examinations) {
      const Measures measures = ComputeMeasures(exam, study.sounds);
      const std::string participant = NameInUtf8(exam, exam.participant);
      WarnOfFormulaStart(file.path, "participant", participant, formula_names,
                         texts.warnings);
      WarnOfFormulaStart(file.path, "experimenter",
                         NameInUtf8(exam, exam.experimenter), formula_names,
                         texts.warnings);
      std::span<const std::string> joined;
      if (study.groups) {
        if (const GroupRow* row = study.groups->Find(participant)) {
          joined = row->fields;
        } else {
          joined = no_row;
          if (without_row.insert(participant).second) {
            texts.warnings.push_back(
                study.groups_path + ": warning: no row for participant \"" +
                participant + "\" (" + file.path + ", exam " +
                std::to_string(exam.index) + "); its fields are left empty");
          }
        }
      }
      const ExaminationRow row{name, exam, measures, joined, study.sounds};
      // The summary's cells are written once, for the summary and for the
      // participants table.
      CsvFormat cells_format = format;
      cells_format.byte_order_mark = false;
      CsvWriter cells(cells_format);
      WriteSummaryCells(cells, row);
      if (study.reference) {
        std::optional<double> age;
        if (age_column && !joined.empty()) age = AgeOf(joined[*age_column]);
        const ReferenceComparison compared =
            study.reference->Compare(WrittenMeasuresOf(measures), age);
        for (std::string cell : ReferenceCells(compared)) {
          std::replace(cell.begin(), cell.end(), '.', format.decimal_mark);
          cells.Text(cell);
        }
        const bool too_few = compared.n && *compared.n < kLeastReference;
        if ((!compared.n || too_few) &&
            std::find(warned_of_reference.begin(), warned_of_reference.end(),
                      participant) == warned_of_reference.end()) {
          warned_of_reference.push_back(participant);
          texts.warnings.push_back(
              study.reference_folder + ": warning: participant \"" +
              participant + "\" " +
              (too_few ? "(age " + AgeText(*age) + ") has " +
                             std::to_string(*compared.n) +
                             " reference participants within " +
                             AgeText(study.reference->window()) +
                             " years, fewer than " +
                             std::to_string(kLeastReference) +
                             "; no percentiles or z-scores"
                       : std::string("has no age in the groups table; not "
                                     "compared with the reference")));
        }
      }
      summary.Cells(cells.text());
      for (const std::string& field : joined) summary.Text(field);
      summary.EndRow();
      study_exams.push_back({participant, exam.completed,
                             DateText(exam) + " " + TimeText(exam), measures,
                             cells.text()});
      texts.endings.push_back({participant, exam.completed, exam.cut});
      WriteTrialRows(trials, row);
      WritePhaseRows(phases, row);
      if (with_plots) {
        texts.plots.push_back({PlotName(file.path, exam.index, plot_names),
                               LearningCurveSvg(row, format.decimal_mark)});
      }
    }
  }
  texts.participants = Participants(study_exams, study.groups, study.group_by);
  texts.participants_table = ParticipantsText(
      texts.participants, joined_names, format, sounds, reference_columns);
  if (study.groups) {
    // Those without a row are warned of above, with their examination.
    std::vector<NotCounted> not_counted =
        NotCountedByGroup(study_exams, *study.groups, study.group_by);
    for (const NotCounted& left : not_counted) {
      if (left.reason == NotCountedReason::kNoRow) continue;
      texts.warnings.push_back(study.groups_path + ":" +
                               std::to_string(left.line) +
                               ": warning: participant \"" + left.participant +
                               "\" " + NotCountedWarning(left, study.group_by));
    }
    if (!study.group_by.empty()) {
      texts.not_counted = std::move(not_counted);
      texts.group_summary = GroupSummaryText(study_exams, *study.groups,
                                             study.group_by, format, sounds);
      texts.group_plots =
          GroupPlots(study_exams, *study.groups, study.group_by);
      texts.tests = GroupTests(texts.participants,
                               GroupsInOrder(*study.groups, study.group_by));
      texts.tests_table = GroupTestsText(texts.tests, format);
      // Each plot's subtitle gives its measure's overall test.
      for (GroupPlotData& plot : texts.group_plots) {
        for (const GroupPlotMeasure& measure : GroupPlotMeasures()) {
          if (plot.measure != measure.heading) continue;
          const GroupTestRow* row = OverallTest(texts.tests, measure.name);
          if (row != nullptr && row->p) {
            plot.test = row->test + " test";
            if (row->test == kRankSumTest) {
              plot.test += row->exact ? " (exact)" : " (normal approximation)";
            }
            plot.p = row->p;
          }
        }
      }
    }
  }
  texts.summary = summary.text();
  texts.trials = trials.text();
  texts.phases = phases.text();
  return texts;
}

namespace {

// A result file is never written over: an output aimed at one, as when the
// name after --summary was forgotten and the option took the first input,
// is refused. Its first two lines tell a result file.
bool RefuseResultFile(const std::string& path, std::ostream& err) {
  if (KindOf(path) != PathKind::File) return false;
  std::string error;
  const std::optional<std::string> bytes = ReadFileStart(path, 64, error);
  if (!bytes || !ReadResultFile(*bytes).is_result_file) {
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

// Makes the folder when it is not there and writes each plot into it.
bool WritePlots(const std::string& folder, const std::vector<Plot>& plots,
                std::ostream& err) {
  std::string error;
  if (!MakeFolder(folder, error)) {
    err << folder << ": cannot make the plots folder: " << error << "\n";
    return false;
  }
  bool written = true;
  for (const Plot& plot : plots) {
    const std::string path = JoinPath(folder, plot.file_name);
    if (RefuseResultFile(path, err)) {
      written = false;
    } else if (!WriteWholeFile(path, plot.svg, error)) {
      err << path << ": cannot write: " << error << "\n";
      written = false;
    }
  }
  return written;
}

// Why the tables cannot be written where they are asked for: both to one
// file, or over one of the inputs.
std::optional<std::string> OutputClash(const ReportOptions& options,
                                       const InputFiles& inputs) {
  std::vector<std::pair<const char*, std::string>> outputs;
  auto add = [&outputs](const char* option,
                        const std::optional<std::string>& target) {
    if (target && *target != kStandardOutput) {
      outputs.emplace_back(option, *target);
    }
  };
  add("--summary", options.summary);
  add("--trials", options.trials);
  add("--phases", options.phases);
  add("--group-summary", options.group_summary);
  add("--participants", options.participants);
  add("--tests", options.tests);
  add("--results", options.results);
  add("--html", options.html);
  if (options.share) add("--key", options.share->key);
  for (std::size_t a = 0; a < outputs.size(); ++a) {
    for (std::size_t b = a + 1; b < outputs.size(); ++b) {
      if (SameFile(outputs[a].second, outputs[b].second)) {
        return std::string(outputs[a].first) + " and " + outputs[b].first +
               " name the same file: " + outputs[b].second;
      }
    }
  }
  std::vector<std::string> read = inputs.paths;
  if (options.groups) read.push_back(*options.groups);
  for (const auto& [option, output] : outputs) {
    const std::optional<FileIdentity> identity = IdentityOf(output);
    if (!identity) continue;  // not there yet, so no input
    for (const std::string& input : read) {
      if (IdentityOf(input) == identity) {
        return std::string(option) + " " + output + " is an input (" + input +
               "); it would be overwritten";
      }
    }
  }
  return std::nullopt;
}

// Reads the groups table and checks it against the options and the
// tables' own columns; a fault is named and the run stops. A table that
// is no UTF-8 gives a note of how it was read.
std::optional<GroupTable> LoadGroups(const ReportOptions& options,
                                     std::ostream& err, std::string& note) {
  const std::string& path = *options.groups;
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes) {
    err << path << ": cannot read: " << error << "\n";
    return std::nullopt;
  }
  GroupTableRead read = ReadGroupTable(*bytes, options.format.separator,
                                       options.format.decimal_mark);
  if (!read.table) {
    err << path << ":" << read.error << "\n";
    return std::nullopt;
  }
  for (const std::string& column : read.table->columns) {
    if (IsTableColumn(column)) {
      err << path << ":1: column \"" << column
          << "\" is a column of the tables already; rename it\n";
      return std::nullopt;
    }
    if (std::count(read.table->columns.begin(), read.table->columns.end(),
                   column) > 1) {
      err << path << ":1: column \"" << column << "\" is there twice\n";
      return std::nullopt;
    }
  }
  if (options.group_by && !read.table->ColumnIndex(*options.group_by)) {
    err << path << ": no column \"" << *options.group_by << "\" to group by\n";
    return std::nullopt;
  }
  if (read.code_page_1250) {
    note = path +
           ": note: read as Windows code page 1250 (not UTF-8), as Excel "
           "saves CSV in Hungary";
  }
  return std::move(read.table);
}

// Where a self-test's methods sentence goes in this run.
std::string SelfTestQuotedIn(const ReportOptions& options) {
  if (options.results) {
    if (*options.results == kStandardOutput) return "the results paragraph";
    return "the paragraph in " + *options.results;
  }
  if (options.html && options.group_by && options.groups) {
    return "the paragraph on the page " + *options.html;
  }
  return "";
}

}  // namespace

std::string CountsText(const RunCounts& counts) {
  auto many = [](std::size_t n, const char* one, const char* more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
  };
  return "read " + many(counts.files, "file", "files") + ", " +
         many(counts.examinations, "examination", "examinations") + "; " +
         (counts.left_out == 0 ? std::string("none")
                               : std::to_string(counts.left_out)) +
         " left out";
}

int RunReport(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err, RunCounts* counts, std::ostream* messages) {
  const ReportArgs parsed = ParseReportArgs(args);
  if (parsed.help) {
    out << kReportUsage;
    return 0;
  }
  if (parsed.columns) {
    out << ColumnDocumentation() << "\n"
        << ParticipantsDocumentation() << "\n"
        << ReferenceDocumentation() << "\n"
        << GroupTestsDocumentation() << "\n"
        << ResultsDocumentation();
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
  std::optional<GroupTable> groups;
  std::string groups_note;
  if (options.groups) {
    groups = LoadGroups(options, err, groups_note);
    if (!groups) return 2;
  }
  std::optional<Reference> reference;
  if (options.reference) {
    ReferenceRead read =
        ReadReference(*options.reference, options.reference_group);
    if (!read.reference) {
      err << "kelora-report: " << read.error << "\n";
      return 2;
    }
    reference = std::move(read.reference);
  }
  const bool study_has_age = groups && AgeColumnOf(groups->columns);
  std::optional<ReferenceMatch> match;
  if (reference) {
    match.emplace(*reference, study_has_age && reference->has_age,
                  options.reference_age_window);
  }
  std::optional<NameKey> key;
  if (options.share) {
    std::string error;
    key = PrepareShare(options, inputs.paths, error);
    if (!key) {
      err << "kelora-report: " << error << "\n";
      return 2;
    }
  }
  // Every line said on standard error, for the overview page too.
  std::vector<std::string> notes;
  std::ostream& said = messages ? *messages : err;
  auto say = [&said, &notes](const std::string& line) {
    said << line << "\n";
    notes.push_back(PathText(line));
  };
  // A note says what was done, no fault: the page shows it apart.
  std::vector<std::string> remarks;
  if (!groups_note.empty()) {
    said << groups_note << "\n";
    remarks.push_back(PathText(groups_note));
  }
  RunCounts counted;
  if (match) {
    // One line names the reference and how it is matched.
    const std::string line =
        "kelora-report: reference \"" + reference->name + "\" (" +
        PathText(reference->folder) +
        "): " + std::to_string(reference->participants.size()) +
        " participants" +
        (reference->group ? " of group \"" + *reference->group + "\"" : "") +
        ", ages " + AgeRangeText(*reference) + "; compared " +
        MatchingText(*match, study_has_age) +
        (match->matches_age() ? "" : ", every participant with all of them");
    said << line << "\n";
    remarks.push_back(line);
  }
  for (const std::string& error : inputs.errors) {
    say(error);
    ++counted.left_out;
  }
  for (const std::string& repeat : inputs.repeats) say(repeat);
  std::vector<SourceFile> files;
  std::vector<SelfTest> self_tests;  // kelora-check's reports among them
  for (const std::string& path : inputs.paths) {
    std::string error;
    std::optional<std::string> bytes = ReadWholeFile(path, error);
    if (!bytes) {
      say(path + ": cannot read: " + error);
      ++counted.left_out;
      continue;
    }
    if (std::optional<SelfTest> test = ReadSelfTest(*bytes)) {
      test->path = path;
      self_tests.push_back(std::move(*test));
      continue;
    }
    files.push_back({path, std::move(*bytes)});
  }
  for (const SelfTest& test : self_tests) {
    const std::string note = SelfTestNote(test, SelfTestQuotedIn(options));
    said << note << "\n";
    remarks.push_back(PathText(note));
  }

  std::optional<SoundDurations> sounds;
  if (options.sounds) {
    std::string error;
    sounds = ReadSoundDurations(*options.sounds, error);
    if (!sounds) {
      err << error << "\n";
      return 2;
    }
  }
  StudyData study;
  if (sounds) study.sounds = &*sounds;
  if (match) {
    study.reference = &*match;
    study.reference_folder = PathText(reference->folder);
  }
  if (groups) {
    study.groups_path = *options.groups;
    study.groups = &*groups;
    study.group_by = options.group_by.value_or("");
  }
  ReportTexts texts =
      BuildReport(files, options.format,
                  options.plots.has_value() || options.html.has_value(), study);
  for (const std::string& message : texts.messages) {
    say(message);
    ++counted.left_out;
  }
  for (const FileRead& file : texts.files) {
    if (file.examinations > 0) ++counted.files;
    counted.examinations += file.examinations;
  }
  if (counts) *counts = counted;
  for (const std::string& warning : texts.warnings) say(warning);

  bool written =
      !options.summary || Emit(*options.summary, texts.summary, out, err);
  if (options.trials) {
    written = Emit(*options.trials, texts.trials, out, err) && written;
  }
  if (options.phases) {
    written = Emit(*options.phases, texts.phases, out, err) && written;
  }
  if (options.group_summary) {
    written =
        Emit(*options.group_summary, texts.group_summary, out, err) && written;
  }
  if (options.participants) {
    written = Emit(*options.participants, texts.participants_table, out, err) &&
              written;
  }
  if (options.tests) {
    written = Emit(*options.tests, texts.tests_table, out, err) && written;
  }
  if (options.plots) {
    written = WritePlots(*options.plots, texts.plots, err) && written;
  }
  if (options.group_plots) {
    std::vector<Plot> group_plots;
    for (const GroupPlotData& plot : texts.group_plots) {
      group_plots.push_back({GroupPlotFileName(plot.measure),
                             GroupPlotSvg(plot, options.format.decimal_mark)});
    }
    written = WritePlots(*options.group_plots, group_plots, err) && written;
  }
  // The paragraphs for Methods and Results, for --results and the page.
  std::optional<ResultsText> paragraphs;
  if (groups && options.group_by) {
    const GroupTable table = groups->InDecimalMark(options.format.decimal_mark);
    paragraphs = ResultsParagraphs(
        {AccountOfStudy(texts.endings, texts.participants, table,
                        *options.group_by, counted.files, counted.left_out),
         *options.group_by, texts.participants, texts.tests, self_tests,
         KELORA_VERSION});
  }
  if (paragraphs && match) {
    // The reference's sentence closes the Methods paragraph.
    auto add = [](std::vector<ResultsPart>& parts, const std::string& heading,
                  const std::string& sentence) {
      auto part = std::find_if(parts.begin(), parts.end(),
                               [&](auto& p) { return p.heading == heading; });
      if (part == parts.end() && !parts.empty()) part = parts.begin();
      if (part != parts.end()) part->text += " " + sentence;
    };
    add(paragraphs->english, "Methods", ReferenceSentenceEnglish(*match));
    add(paragraphs->hungarian,
        "M\xC3\xB3"
        "dszer",
        ReferenceSentenceHungarian(*match));
  }
  if (options.results) {
    written = Emit(*options.results,
                   ResultsFileText(*paragraphs, options.format.byte_order_mark),
                   out, err) &&
              written;
  }
  if (options.html) {
    // The curves are written above: the page takes them, not a copy.
    PageContent page{texts.files,
                     notes,
                     texts.summary,
                     options.format,
                     std::move(texts.plots),
                     texts.group_plots,
                     counted,
                     remarks,
                     texts.not_counted,
                     texts.tests_table,
                     paragraphs};
    if (match) {
      page.reference = ReferenceSectionOf(*match, study_has_age,
                                          texts.participants, study.groups);
    }
    written = Emit(*options.html, OverviewPage(page), out, err) && written;
  }
  if (options.share) {
    // The dataset keeps the study's own columns, not the reference's.
    StudyData shared = study;
    shared.reference = nullptr;
    written = ShareStudy(files, shared, *options.share, *key, err) && written;
  }
  return counted.left_out > 0 || !written ? 1 : 0;
}

}  // namespace kelora::report
