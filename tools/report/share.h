// share.h - a study as open data (--share): a Psych-DS dataset of the
// summary, trials and per-phase tables with codes in place of the names and
// without the file column, beside the key of names and codes that the lab
// keeps for itself.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "key_file.h"
#include "report.h"
#include "report_args.h"

namespace kelora::report {

// The data files' names under data/.
inline constexpr const char* kSharedSummary =
    "task-acqequiv_description-summary_data.csv";
inline constexpr const char* kSharedTrials =
    "task-acqequiv_description-trials_data.csv";
inline constexpr const char* kSharedPhases =
    "task-acqequiv_description-phases_data.csv";

// Set to YYYY-MM-DD, the dataset's dateCreated instead of today's date, so
// that a test's dataset is the same from day to day.
inline constexpr const char* kDateCreatedVariable =
    "KELORA_REPORT_DATE_CREATED";

struct SharedFile {
  std::string name;  // under data/
  std::string text;
  std::size_t rows = 0;  // below the header
};

struct SharedDataset {
  std::string description;  // dataset_description.json
  std::vector<SharedFile> data_files;
  std::size_t participants = 0;  // the names coded
  std::size_t experimenters = 0;
  std::vector<std::string> group_columns;  // kept as the lab gave them
};

// Checks, before anything is written, that the dataset can go where it is
// asked for and reads the key. Refused, with the one-line reason in error:
// a folder that is neither empty nor a dataset written by this program, a
// key file inside it (or anything else the command reads or writes) and a
// key file that does not read.
std::optional<NameKey> PrepareShare(const ReportOptions& options,
                                    const std::vector<std::string>& inputs,
                                    std::string& error);

// The dataset of tables written in the default format (, and .), the
// names coded by key; a name new to the key gets the next code, in the
// order in which the examinations began as far as the dates kept tell it,
// else in an order drawn at random.
SharedDataset BuildSharedDataset(const ReportTexts& texts,
                                 const ShareOptions& options,
                                 const StudyData& study, NameKey& key,
                                 std::string_view date_created);

// What --share says once it has written the dataset: the folder and its
// files, what they keep of the dates and of the columns, and the key with
// the number of codes added, each path on a line of its own.
std::string SharedText(const SharedDataset& dataset,
                       const ShareOptions& options, std::size_t codes_added);

// The whole of --share after the checks: builds the tables, writes the key
// (first, so that no code in the dataset is missing from it) and then the
// dataset, and says so on err (SharedText). False, with the reasons on
// err, when something is not written.
bool ShareStudy(const std::vector<SourceFile>& files, const StudyData& study,
                const ShareOptions& options, NameKey& key, std::ostream& err);

}  // namespace kelora::report
