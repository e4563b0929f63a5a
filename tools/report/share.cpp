// share.cpp - the shared dataset: the tables with codes for the names,
// their columns described in dataset_description.json, and the checks and
// writes around them.
#include "share.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "csv.h"
#include "file_system.h"
#include "folders.h"
#include "tables.h"

#ifndef KELORA_VERSION
#define KELORA_VERSION "unknown"
#endif

namespace kelora::report {
namespace {

constexpr const char* kDescriptionFile = "dataset_description.json";
constexpr const char* kDataFolder = "data";
// What tells a dataset_description.json that this program wrote.
constexpr std::string_view kWrittenBy =
    "\"isBasedOn\": {\"@type\": \"SoftwareApplication\", \"name\": "
    "\"kelora-report\", \"softwareVersion\": ";

std::string JsonString(std::string_view utf8) {
  std::string text = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// What becomes of a column of the tables in the dataset.
enum class Treatment { Keep, Drop, Participant, Experimenter, Month };

Treatment TreatmentOf(std::string_view column, ShareDates dates) {
  if (column == "file") return Treatment::Drop;
  if (column == "participant") return Treatment::Participant;
  if (column == "experimenter") return Treatment::Experimenter;
  if (column == "date" || column == "time") {
    if (dates == ShareDates::None) return Treatment::Drop;
    if (dates == ShareDates::Month) {
      return column == "date" ? Treatment::Month : Treatment::Drop;
    }
  }
  return Treatment::Keep;
}

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

Table ReadTable(std::string_view text) {
  std::vector<std::vector<std::string>> rows = ReadCsvRows(text, ',');
  Table table;
  if (rows.empty()) return table;
  table.header = std::move(rows.front());
  table.rows.assign(std::make_move_iterator(rows.begin() + 1),
                    std::make_move_iterator(rows.end()));
  return table;
}

std::optional<std::size_t> ColumnOf(const Table& table, std::string_view name) {
  const auto at = std::find(table.header.begin(), table.header.end(), name);
  if (at == table.header.end()) return std::nullopt;
  return static_cast<std::size_t>(at - table.header.begin());
}

// What the dataset keeps of when an examination began, by which new codes
// are given: its date and time, its month or nothing.
std::pair<std::string, std::string> KeptWhen(const std::string& date,
                                             const std::string& time,
                                             ShareDates dates) {
  switch (dates) {
    case ShareDates::Date:
      return {date, time};
    case ShareDates::Month:
      return {date.substr(0, 7), {}};
    case ShareDates::None:
      break;
  }
  return {};
}

// Gives every name of the summary its code, in the order in which the
// names' first examinations began as far as the dataset keeps it (those
// without a date last): by date and time, by month, or not at all. Names
// that it does not tell apart, with none every one, are taken in an order
// drawn at random, so that a code tells no more than the dates kept.
void AssignCodes(const Table& summary, ShareDates dates, NameKey& key) {
  const auto participant = ColumnOf(summary, "participant");
  const auto experimenter = ColumnOf(summary, "experimenter");
  const auto date = ColumnOf(summary, "date");
  const auto time = ColumnOf(summary, "time");
  if (!participant || !experimenter || !date || !time) return;
  using When = std::pair<std::string, std::string>;
  auto before = [](const When& a, const When& b) {
    if (a.first.empty() != b.first.empty()) return b.first.empty();
    return a < b;
  };
  std::vector<const std::vector<std::string>*> order;
  for (const auto& row : summary.rows) order.push_back(&row);
  std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) {
    return before({(*a)[*date], (*a)[*time]}, {(*b)[*date], (*b)[*time]});
  });
  std::random_device entropy;
  std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
  std::mt19937_64 random(seed);
  for (const auto& [column, role] :
       {std::pair(*participant, NameRole::Participant),
        std::pair(*experimenter, NameRole::Experimenter)}) {
    std::vector<std::pair<std::string, When>> names;  // each once, first kept
    std::set<std::string> seen;
    for (const auto* row : order) {
      if (seen.insert((*row)[column]).second) {
        names.emplace_back((*row)[column],
                           KeptWhen((*row)[*date], (*row)[*time], dates));
      }
    }
    std::shuffle(names.begin(), names.end(), random);
    std::stable_sort(names.begin(), names.end(),
                     [&](const auto& a, const auto& b) {
                       return before(a.second, b.second);
                     });
    for (const auto& [name, when] : names) key.CodeFor(name, role);
  }
}

// The table with the names coded, the file column left out and the dates
// cut as asked; its rows in the order of the participants' codes, so that
// no order of the names shows through.
SharedFile ShareTable(const char* file_name, const Table& table, NameKey& key,
                      ShareDates dates, std::vector<std::string>& columns) {
  std::vector<Treatment> treatments;
  for (const std::string& name : table.header) {
    treatments.push_back(TreatmentOf(name, dates));
    if (treatments.back() != Treatment::Drop) columns.push_back(name);
  }
  const auto participant = ColumnOf(table, "participant");
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  for (const std::vector<std::string>& row : table.rows) {
    std::vector<std::string> shared;
    for (std::size_t c = 0; c < row.size() && c < treatments.size(); ++c) {
      switch (treatments[c]) {
        case Treatment::Keep:
          shared.push_back(row[c]);
          break;
        case Treatment::Drop:
          break;
        case Treatment::Participant:
          shared.push_back(key.CodeFor(row[c], NameRole::Participant));
          break;
        case Treatment::Experimenter:
          shared.push_back(key.CodeFor(row[c], NameRole::Experimenter));
          break;
        case Treatment::Month:
          shared.push_back(row[c].substr(0, 7));
          break;
      }
    }
    std::string code =
        participant ? key.CodeFor(row[*participant], NameRole::Participant)
                    : std::string();
    rows.emplace_back(std::move(code), std::move(shared));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return CodeBefore(a.first, b.first);
  });
  CsvWriter csv(CsvFormat{});
  for (const std::string& name : columns) csv.Text(name);
  csv.EndRow();
  for (const auto& [code, row] : rows) {
    for (const std::string& field : row) csv.Text(field);
    csv.EndRow();
  }
  return {file_name, csv.text(), rows.size()};
}

// The meanings of the columns of one table, those the dataset changes
// told as they are there.
std::map<std::string, std::string> SharedMeanings(
    const std::vector<ColumnMeaning>& meanings) {
  std::map<std::string, std::string> shared;
  for (const ColumnMeaning& column : meanings) {
    shared[column.name] = column.meaning;
  }
  if (shared.contains("exam")) {
    shared["exam"] =
        "the examination's number within the participant's result file, 1 "
        "for the first";
  }
  if (shared.contains("participant")) {
    shared["participant"] =
        "the participant's code, K001, K002, ..., in place of the name "
        "(the key of names and codes stays with the lab)";
  }
  if (shared.contains("experimenter")) {
    shared["experimenter"] =
        "the experimenter's code, E01, E02, ..., in place of the name";
  }
  return shared;
}

struct DescribedTable {
  std::string what;  // "summary", "trials", "per-phase"
  std::vector<std::string> columns;
  std::map<std::string, std::string> meanings;
};

// Every column of the data files once, in the order they first come, with
// its meaning; a column whose meaning differs between the tables has each,
// with the table's name.
std::vector<ColumnMeaning> VariablesMeasured(
    const std::vector<DescribedTable>& tables, ShareDates dates) {
  struct Variable {
    std::string name;
    std::vector<std::pair<std::string, std::string>> meanings;  // by table
  };
  std::vector<Variable> variables;
  for (const DescribedTable& table : tables) {
    for (const std::string& name : table.columns) {
      std::string meaning =
          table.meanings.contains(name)
              ? table.meanings.at(name)
              : "from the study's groups table (--groups), as the lab gave it";
      if (name == "date" && dates == ShareDates::Month) {
        meaning = "month of the examination, YYYY-MM";
      }
      auto known =
          std::find_if(variables.begin(), variables.end(),
                       [&](const Variable& v) { return v.name == name; });
      if (known == variables.end()) {
        variables.push_back({name, {}});
        known = variables.end() - 1;
      }
      // One meaning that begins another is the same, told more shortly.
      const bool told = std::any_of(known->meanings.begin(),
                                    known->meanings.end(), [&](auto& m) {
                                      if (meaning.starts_with(m.second))
                                        m.second = meaning;
                                      return m.second.starts_with(meaning);
                                    });
      if (!told) known->meanings.emplace_back(table.what, meaning);
    }
  }
  std::vector<ColumnMeaning> measured;
  for (const Variable& variable : variables) {
    std::string meaning;
    for (const auto& [table, text] : variable.meanings) {
      if (!meaning.empty()) meaning += "; ";
      if (variable.meanings.size() > 1) {
        meaning += "in the " + table + " table: ";
      }
      meaning += text;
    }
    measured.push_back({variable.name, meaning});
  }
  return measured;
}

std::string DefaultDescription(std::size_t examinations,
                               std::size_t participants) {
  return "Auditory acquired equivalence, recorded by Kelora: in six training "
         "phases with feedback the participant learns which of two sides, "
         "LEFT or RIGHT, each of eight sounds belongs to; a test phase of 48 "
         "answers without feedback then adds two stimuli never trained, "
         "which show whether the learned equivalence generalises. " +
         std::to_string(examinations) + " examination(s) of " +
         std::to_string(participants) +
         " participant(s). data/ holds one table with a row per "
         "examination (summary), one with a row per answered trial (trials) "
         "and one with a row per examination and phase (phases). Names are "
         "replaced by codes.";
}

std::string DescriptionJson(const ShareOptions& options,
                            const std::vector<ColumnMeaning>& variables,
                            std::size_t examinations, std::size_t participants,
                            std::string_view date_created) {
  const std::string name = options.name
                               ? PathText(*options.name)
                               : "Kelora auditory acquired-equivalence study";
  const std::string description =
      options.description ? PathText(*options.description)
                          : DefaultDescription(examinations, participants);
  std::string json = "{\n";
  json += "  \"@context\": \"https://schema.org/\",\n";
  json += "  \"@type\": \"Dataset\",\n";
  json += "  \"name\": " + JsonString(name) + ",\n";
  json += "  \"description\": " + JsonString(description) + ",\n";
  json += "  \"dateCreated\": " + JsonString(date_created) + ",\n";
  json +=
      "  \"keywords\": [\"acquired equivalence\", \"associative learning\", "
      "\"generalization\", \"auditory\", \"Psych-DS\", \"Kelora\"],\n";
  json += "  " + std::string(kWrittenBy) + JsonString(KELORA_VERSION) + "},\n";
  json += "  \"variableMeasured\": [";
  for (std::size_t v = 0; v < variables.size(); ++v) {
    json += v == 0 ? "\n" : ",\n";
    json += "    {\"@type\": \"PropertyValue\", \"name\": " +
            JsonString(variables[v].name) +
            ", \"description\": " + JsonString(variables[v].meaning) + "}";
  }
  json += "\n  ]\n}\n";
  return json;
}

std::string Today() {
  if (const char* fixed = std::getenv(kDateCreatedVariable)) return fixed;
  const std::time_t now = std::time(nullptr);
  char date[16] = "";
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(date, sizeof date, "%Y-%m-%d", local);
  }
  return date;
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') &&
         path[path.size() - 2] != ':') {
    path.pop_back();
  }
  return path;
}

}  // namespace

std::optional<NameKey> PrepareShare(const ReportOptions& options,
                                    const std::vector<std::string>& inputs,
                                    std::string& error) {
  const ShareOptions& share = *options.share;
  const std::string folder = WithoutTrailingSeparators(share.folder);
  const PathKind kind = KindOf(folder);
  if (kind != PathKind::Missing && kind != PathKind::Folder) {
    error = "--share " + share.folder + " is not a folder";
    return std::nullopt;
  }
  if (kind == PathKind::Folder) {
    std::string reason;
    const std::optional<std::string> described =
        ReadWholeFile(JoinPath(folder, kDescriptionFile), reason);
    const bool ours =
        described && described->find(kWrittenBy) != std::string::npos;
    const std::optional<bool> empty = IsEmptyFolder(folder, reason);
    if (!empty) {
      error = share.folder + ": cannot read: " + reason;
      return std::nullopt;
    }
    if (!ours && !*empty) {
      error = "--share " + share.folder +
              " is not empty and no dataset written by kelora-report; give "
              "a new or empty folder";
      return std::nullopt;
    }
  }
  if (LiesInside(share.key, folder)) {
    error = "--key " + share.key + " lies inside --share " + share.folder +
            "; the key must stay with the lab, out of the shared folder";
    return std::nullopt;
  }
  std::vector<std::pair<std::string, std::string>> named;
  for (const std::string& input : inputs) named.emplace_back("input", input);
  auto add = [&named](const char* option,
                      const std::optional<std::string>& path) {
    if (path && *path != kStandardOutput) named.emplace_back(option, *path);
  };
  add("--groups", options.groups);
  add("--sounds", options.sounds);
  add("--summary", options.summary);
  add("--trials", options.trials);
  add("--phases", options.phases);
  add("--group-summary", options.group_summary);
  add("--plots", options.plots);
  add("--html", options.html);
  for (const auto& [option, path] : named) {
    if (SameFile(path, folder) || LiesInside(path, folder)) {
      error = option + " " + path + " lies inside --share " + share.folder +
              ", which must hold the dataset alone";
      return std::nullopt;
    }
  }
  if (KindOf(share.key) == PathKind::Missing) return NameKey{};
  std::string reason;
  const std::optional<std::string> text = ReadWholeFile(share.key, reason);
  if (!text) {
    error = share.key + ": cannot read the key: " + reason;
    return std::nullopt;
  }
  std::optional<NameKey> key = NameKey::Read(*text, reason);
  if (!key) error = share.key + ":" + reason;
  return key;
}

SharedDataset BuildSharedDataset(const ReportTexts& texts,
                                 const ShareOptions& options,
                                 const StudyData& study, NameKey& key,
                                 std::string_view date_created) {
  const bool sounds = study.sounds != nullptr;
  const Table summary = ReadTable(texts.summary);
  AssignCodes(summary, options.dates, key);
  // The description counts an examination without a name as one person.
  std::set<std::string> participants, experimenters;
  if (const auto column = ColumnOf(summary, "participant")) {
    for (const auto& row : summary.rows) participants.insert(row[*column]);
  }
  if (const auto column = ColumnOf(summary, "experimenter")) {
    for (const auto& row : summary.rows) {
      if (!row[*column].empty()) experimenters.insert(row[*column]);
    }
  }
  std::vector<DescribedTable> described = {
      {"summary", {}, SharedMeanings(SummaryColumnMeanings(sounds))},
      {"trials", {}, SharedMeanings(TrialColumnMeanings(sounds))},
      {"per-phase", {}, SharedMeanings(PhaseColumnMeanings())}};
  SharedDataset dataset;
  dataset.data_files = {ShareTable(kSharedSummary, summary, key, options.dates,
                                   described[0].columns),
                        ShareTable(kSharedTrials, ReadTable(texts.trials), key,
                                   options.dates, described[1].columns),
                        ShareTable(kSharedPhases, ReadTable(texts.phases), key,
                                   options.dates, described[2].columns)};
  dataset.participants = participants.size() - participants.count({});
  dataset.experimenters = experimenters.size();
  if (study.groups) dataset.group_columns = study.groups->columns;
  dataset.description =
      DescriptionJson(options, VariablesMeasured(described, options.dates),
                      summary.rows.size(), participants.size(), date_created);
  return dataset;
}

std::string SharedText(const SharedDataset& dataset,
                       const ShareOptions& options, std::size_t codes_added) {
  auto many = [](std::size_t n, const char* one, const char* more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
  };
  const std::pair<const char*, const char*> rows_are[] = {
      {"examination", "examinations"},
      {"trial", "trials"},
      {"phase", "phases"}};
  std::string text = "kelora-report: the dataset to share is written, in\n  " +
                     WithoutTrailingSeparators(options.folder) + "\n  " +
                     kDescriptionFile + "  what each column holds\n";
  for (std::size_t f = 0;
       f < dataset.data_files.size() && f < std::size(rows_are); ++f) {
    const SharedFile& file = dataset.data_files[f];
    text += "  " + JoinPath(kDataFolder, file.name) + "  " +
            many(file.rows, rows_are[f].first, rows_are[f].second) + "\n";
  }
  text +=
      "kelora-report: kept: every column of the tables but file, with "
      "codes for\n  the names of " +
      many(dataset.participants, "participant", "participants") + " and " +
      many(dataset.experimenters, "experimenter", "experimenters") + "\n";
  switch (options.dates) {
    case ShareDates::Date:
      text +=
          "kelora-report: kept: the date and the time of each examination\n";
      break;
    case ShareDates::Month:
      text +=
          "kelora-report: kept: the month of each examination (date as "
          "YYYY-MM), no time\n";
      break;
    case ShareDates::None:
      text += "kelora-report: kept: no date and no time of the examinations\n";
      break;
  }
  if (!dataset.group_columns.empty()) {
    text += "kelora-report: kept from the groups table, as they are:\n  ";
    for (std::size_t c = 0; c < dataset.group_columns.size(); ++c) {
      if (c > 0) text += ", ";
      text += dataset.group_columns[c];
    }
    text += "\n";
  }
  text +=
      "kelora-report: the key of names and codes, which stays with the "
      "lab:\n  " +
      options.key + " (" +
      (codes_added == 0 ? std::string("no code added")
                        : many(codes_added, "code", "codes") + " added") +
      ")\n";
  return text;
}

bool ShareStudy(const std::vector<SourceFile>& files, const StudyData& study,
                const ShareOptions& options, NameKey& key, std::ostream& err) {
  const ReportTexts texts = BuildReport(files, CsvFormat{}, false, study);
  const SharedDataset dataset =
      BuildSharedDataset(texts, options, study, key, Today());
  std::string error;
  if ((key.added() || KindOf(options.key) == PathKind::Missing) &&
      !WriteWholeFile(options.key, key.Text(), error)) {
    err << options.key << ": cannot write the key: " << error
        << "; the dataset is not written\n";
    return false;
  }
  const std::string folder = WithoutTrailingSeparators(options.folder);
  const std::string data = JoinPath(folder, kDataFolder);
  if (!MakeFolder(folder, error) || !MakeFolder(data, error)) {
    err << options.folder << ": cannot make the dataset's folder: " << error
        << "\n";
    return false;
  }
  // The description first: a dataset cut short is still known as one of
  // this program's the next time.
  bool written = true;
  auto write = [&](const std::string& path, const std::string& text) {
    if (!WriteWholeFile(path, text, error)) {
      err << path << ": cannot write: " << error << "\n";
      written = false;
    }
  };
  write(JoinPath(folder, kDescriptionFile), dataset.description);
  for (const SharedFile& file : dataset.data_files) {
    write(JoinPath(data, file.name), file.text);
  }
  if (written) {
    err << SharedText(dataset, options, key.added());
  } else {
    err << "kelora-report: the dataset in " << options.folder
        << " is not whole: mend what is named above and run again\n";
  }
  return written;
}

}  // namespace kelora::report
