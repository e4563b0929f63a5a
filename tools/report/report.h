// report.h - one run of kelora-report: result files in, the summary and
// trials tables and the learning curves out.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "csv.h"
#include "group_plot.h"
#include "group_summary.h"
#include "group_tests.h"
#include "groups.h"
#include "measures.h"
#include "participants.h"
#include "reference.h"
#include "results_paragraph.h"

namespace kelora::report {

struct SourceFile {
  std::string path;  // as the system names it
  std::string bytes;
};

// What the learning curves' file names begin with.
inline constexpr const char* kPlotPrefix = "curve_";

struct Plot {
  std::string file_name;  // within the plots folder
  std::string svg;
};

// A file read, with the number of its examinations kept.
struct FileRead {
  std::string path;  // UTF-8, as the tables' file column
  std::size_t examinations = 0;
};

struct ReportTexts {
  std::vector<FileRead> files;
  std::string summary;
  std::string trials;
  std::string phases;
  // One row per participant with a completed examination, and its table.
  std::vector<ParticipantRow> participants;
  std::string participants_table;
  std::string group_summary;        // only with a groups table and a column
  std::vector<GroupTestRow> tests;  // the group comparison, likewise
  std::string tests_table;          // and its table
  std::vector<GroupPlotData> group_plots;  // the page's plots, likewise
  std::vector<NotCounted> not_counted;     // who they leave out, likewise
  std::vector<ExaminationEnding> endings;  // of every examination read
  std::vector<Plot> plots;                 // only when asked for
  // "PATH:LINE: reason", one per file or examination left out.
  std::vector<std::string> messages;
  // "PATH:LINE: warning: ...", for lines read past or left out of an
  // examination that is kept.
  std::vector<std::string> warnings;
};

// What a study adds to its result files.
struct StudyData {
  std::string groups_path;             // for the warnings
  const GroupTable* groups = nullptr;  // joined into the tables
  std::string group_by;                // a column of groups: the group summary
  // The sounds' durations: the times from the sound's end.
  const SoundDurations* sounds = nullptr;
  // The reference sample: its columns in the summary and the participants
  // table, with the groups table's ages when it matches by age.
  const ReferenceMatch* reference = nullptr;
  std::string reference_folder = {};  // for the warnings
};

// Reads every file and builds the tables (and the plots).
ReportTexts BuildReport(const std::vector<SourceFile>& files,
                        const CsvFormat& format, bool with_plots,
                        const StudyData& study = {});

// What a run read and left out, for the page's top and the closing words
// of a drop.
struct RunCounts {
  std::size_t files = 0;         // files with an examination kept
  std::size_t examinations = 0;  // kept
  std::size_t left_out = 0;      // files and examinations, one per message
};

// "read 5 files, 6 examinations; 1 left out" ("none left out").
std::string CountsText(const RunCounts& counts);

// The whole command: parses args, reads the inputs, writes the outputs and
// the messages; the result is the exit status. counts, when given, gets
// what was read. messages, when given, takes the lines about the inputs
// (what is left out, the warnings) in place of err, as for a second run
// over inputs whose lines have been shown.
int RunReport(const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err, RunCounts* counts = nullptr,
              std::ostream* messages = nullptr);

}  // namespace kelora::report
