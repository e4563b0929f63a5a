// report_args.cpp - parses and checks the command line of kelora-report.
#include "report_args.h"

#include <cstdlib>

namespace kelora::report {

const char* const kReportUsage =
    "usage: kelora-report [--summary FILE] [--trials FILE] [--phases FILE]\n"
    "                     [--plots DIR] [--html FILE] [--participants FILE]\n"
    "                     [--groups FILE [--group-summary FILE]\n"
    "                     [--group-plots DIR] [--tests FILE] [--results FILE]\n"
    "                     --group-by COLUMN]\n"
    "                     [--sounds DIR] [--sep C] [--decimal C] [--bom]\n"
    "                     [--share DIR --key FILE [--share-name TEXT]\n"
    "                     [--share-description TEXT]\n"
    "                     [--share-dates date|month|none]]\n"
    "                     [--reference DATASET [--reference-group VALUE]\n"
    "                     [--reference-age-window YEARS]] INPUT...\n"
    "       kelora-report --columns | --help\n"
    "Reads Kelora result files and writes the measures of every examination\n"
    "in them. INPUT is a result file, a folder (its files named Kelora_*) or\n"
    "a wildcard such as Kelora_* or data\\Kelora_P0??. The files of a folder\n"
    "or a wildcard are read in the order of their names' UTF-8 text; a file\n"
    "named more than once is read once; a folder or a wildcard passes over\n"
    "files ending in .svg, .csv or .html. A kelora-check report.txt, named or\n"
    "in a folder, is read for --results's methods sentence.\n"
    "\n"
    "  --summary FILE  summary table, one row per examination (default: - ,\n"
    "                  standard output)\n"
    "  --trials FILE   trials table, one row per answered trial (- for\n"
    "                  standard output)\n"
    "  --phases FILE   per-phase table, one row per examination and phase\n"
    "                  reached (1 to 6, 7r and 7g: trained and test items)\n"
    "  --plots DIR     one SVG learning curve per examination, named after\n"
    "                  its file: curve_Kelora_P017_exam1.svg\n"
    "  --html FILE     an overview page of the whole study, one HTML file\n"
    "                  that needs no network: the files read and their\n"
    "                  messages, the summary (sorted by a click on a column\n"
    "                  head) and every learning curve\n"
    "  --groups FILE   CSV with a header, first column participant, then\n"
    "                  columns such as group or age: joined into the summary\n"
    "                  and per-phase tables by the participant's name\n"
    "  --group-summary FILE  with --group-by COLUMN (a column of --groups):\n"
    "                  n, mean, sd, median, q1, q3, min, max of each measure\n"
    "                  per group, each participant's first completed\n"
    "                  examination\n"
    "  --group-plots DIR  with --group-by COLUMN: NAT, ALER, RER, GER and\n"
    "                  the three RT means by group as group_nat.svg,\n"
    "                  group_aler.svg, group_rer.svg, group_ger.svg,\n"
    "                  group_acq_rt_mean.svg, group_ret_rt_mean.svg and\n"
    "                  group_gen_rt_mean.svg: each participant's examination\n"
    "                  of the group summary, each group's quartiles, median\n"
    "                  and n, and the overall test's p\n"
    "  --participants FILE  one row per participant with a completed\n"
    "                  examination: the first completed one (as the group\n"
    "                  summary's), the summary's columns, examinations (how\n"
    "                  many the files hold of the participant) and the\n"
    "                  groups table's columns\n"
    "  --tests FILE    with --group-by COLUMN: the group comparison of nat,\n"
    "                  aler, rer, ger and the three RT means over the\n"
    "                  participants table: R's wilcox.test for two groups,\n"
    "                  kruskal.test and each pair's wilcox.test for more,\n"
    "                  Holm's correction, effect sizes and medians\n"
    "  --sounds DIR    the folder of 1.wav to 8.wav the examinations played:\n"
    "                  the trials table gains sound_ms and rt_after_sound_ms,\n"
    "                  the summary the RTs counted from the sound's end\n"
    "  --sep C         field separator: , ; | or tab (default ,)\n"
    "  --decimal C     decimal mark: . or , (default .); Hungarian Excel:\n"
    "                  --sep ; --decimal , --bom\n"
    "  --bom           begin the tables with a UTF-8 byte-order mark, by\n"
    "                  which Excel knows UTF-8\n"
    "  --share DIR     the study as open data in DIR, a Psych-DS dataset:\n"
    "                  dataset_description.json and the three tables in\n"
    "                  data/, with codes (K001, E01) for the names and no\n"
    "                  file column; DIR is new, empty or written so before;\n"
    "                  no summary goes to standard output with it\n"
    "  --key FILE      with --share: the lab's CSV of name,code,role, read\n"
    "                  and written back with the new names; never inside DIR\n"
    "  --share-name TEXT, --share-description TEXT  the dataset's name and\n"
    "                  description (default: the paradigm's)\n"
    "  --share-dates date|month|none  keep the date and time (default),\n"
    "                  only the month, or neither\n"
    "  --results FILE  with --group-by COLUMN: a paragraph for Methods and\n"
    "                  Results, in English, then in Hungarian: what was\n"
    "                  read and counted, who was left out and why, the\n"
    "                  measures, the tests and their figures, and the\n"
    "                  methods sentence of a kelora-check report.txt among\n"
    "                  the inputs\n"
    "  --reference DATASET  a reference sample: a dataset written by --share\n"
    "                  or a folder of result files with its groups.csv; the\n"
    "                  summary and the participants table gain ref_n and\n"
    "                  each of nat, aler, rer and ger's percentile rank\n"
    "                  (_pct) and z-score (_z) among its participants' first\n"
    "                  completed examinations, the page a Reference section\n"
    "  --reference-group VALUE  only the reference's participants of this\n"
    "                  value in its group column (e.g. kontroll)\n"
    "  --reference-age-window YEARS  with an age column (age, \xC3\xA9letkor "
    "or\n"
    "                  kor) on both sides, compare each participant with "
    "those\n"
    "                  at most YEARS older or younger (default 5); fewer than\n"
    "                  10 leave the percentiles and z-scores empty\n"
    "  --columns       describe every column of the tables\n"
    "\n"
    "Measures, over the answered trials (an examination ended early or cut\n"
    "off counts the answers it got to; see the columns ending and\n"
    "last_phase):\n"
    "  NAT   trials of the acquisition part, phases 1 to 6 (and per phase)\n"
    "  ALER  wrong answers in phases 1 to 6 / NAT\n"
    "  RER   wrong answers on the trained items of the test phase (no \"*\")\n"
    "        / their number (36 in a complete examination)\n"
    "  GER   wrong answers on the test items (\"*\") / their number (12)\n"
    "  RT    mean and median reaction time (ms) of acquisition, retrieval\n"
    "        and generalisation trials, all answers and correct ones only\n"
    "\n"
    "Tables are UTF-8 CSV with CR LF line ends and a header row. A file or\n"
    "an examination that cannot be read is reported on standard error as\n"
    "FILE:LINE: reason and left out; the others are still reported. An\n"
    "examination cut off in the middle of a line is kept with a warning.\n"
    "Exit status: 0 all read (with warnings or not), 1 something was left\n"
    "out or not written, 2 bad arguments or outputs over each other or an\n"
    "input.\n";

namespace {

std::optional<char> SeparatorOf(const std::string& value) {
  if (value == "tab" || value == "\\t" || value == "\t") return '\t';
  if (value == "," || value == ";" || value == "|") return value[0];
  return std::nullopt;
}

// The value of one of the options of --share; false with error set.
bool ShareOption(const std::string& name, const std::string& value,
                 ShareOptions& share, std::string& error) {
  if (name == "--share") {
    share.folder = value;
  } else if (name == "--key") {
    share.key = value;
  } else if (name == "--share-name") {
    share.name = value;
  } else if (name == "--share-description") {
    share.description = value;
  } else if (value == "date") {
    share.dates = ShareDates::Date;
  } else if (value == "month") {
    share.dates = ShareDates::Month;
  } else if (value == "none") {
    share.dates = ShareDates::None;
  } else {
    error = "--share-dates takes date, month or none, not '" + value + "'";
    return false;
  }
  return true;
}

}  // namespace

ReportArgs ParseReportArgs(const std::vector<std::string>& args) {
  ReportArgs result;
  ReportOptions options;
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };

  ShareOptions share;
  bool summary_given = false;
  bool options_end = false;
  bool window_given = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      options.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      result.help = true;
      return result;
    }
    if (arg == "--columns") {
      result.columns = true;
      return result;
    }
    if (arg == "--bom") {
      options.format.byte_order_mark = true;
      continue;
    }
    // The options with a value: "--name value" or "--name=value".
    std::string name = arg;
    std::optional<std::string> value;
    if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (name != "--summary" && name != "--trials" && name != "--plots" &&
        name != "--phases" && name != "--html" && name != "--groups" &&
        name != "--group-summary" && name != "--group-plots" &&
        name != "--participants" && name != "--tests" && name != "--group-by" &&
        name != "--sounds" && name != "--sep" && name != "--decimal" &&
        name != "--share" && name != "--key" && name != "--share-name" &&
        name != "--share-description" && name != "--share-dates" &&
        name != "--results" && name != "--reference" &&
        name != "--reference-group" && name != "--reference-age-window") {
      return fail("unknown option '" + name + "'");
    }
    if (!value) {
      if (k + 1 >= args.size()) return fail(name + " needs a value");
      value = args[++k];
    }
    if (value->empty()) return fail(name + " needs a value");
    if (name.starts_with("--share") || name == "--key") {
      if (!ShareOption(name, *value, share, result.error)) return result;
    } else if (name == "--summary") {
      options.summary = *value;
      summary_given = true;
    } else if (name == "--trials") {
      options.trials = *value;
    } else if (name == "--plots") {
      options.plots = *value;
    } else if (name == "--phases") {
      options.phases = *value;
    } else if (name == "--groups") {
      options.groups = *value;
    } else if (name == "--group-summary") {
      options.group_summary = *value;
    } else if (name == "--participants") {
      options.participants = *value;
    } else if (name == "--tests") {
      options.tests = *value;
    } else if (name == "--group-plots") {
      options.group_plots = *value;
    } else if (name == "--group-by") {
      options.group_by = *value;
    } else if (name == "--sounds") {
      options.sounds = *value;
    } else if (name == "--html") {
      options.html = *value;
    } else if (name == "--results") {
      options.results = *value;
    } else if (name == "--reference") {
      options.reference = *value;
    } else if (name == "--reference-group") {
      options.reference_group = *value;
    } else if (name == "--reference-age-window") {
      char* end = nullptr;
      const double years = std::strtod(value->c_str(), &end);
      if (end != value->c_str() + value->size() || !(years >= 0) ||
          years > 150) {
        return fail("--reference-age-window takes a number of years, not '" +
                    *value + "'");
      }
      options.reference_age_window = years;
      window_given = true;
    } else if (name == "--sep") {
      const std::optional<char> separator = SeparatorOf(*value);
      if (!separator) {
        return fail("--sep takes , ; | or tab, not '" + *value + "'");
      }
      options.format.separator = *separator;
    } else if (name == "--decimal") {
      if (*value != "." && *value != ",") {
        return fail("--decimal takes . or , not '" + *value + "'");
      }
      options.format.decimal_mark = (*value)[0];
    }
  }
  if (options.inputs.empty()) return fail("no input files given");
  if (share.folder.empty() != share.key.empty()) {
    return fail("--share and --key go together");
  }
  if (!share.folder.empty()) {
    if (share.folder == kStandardOutput || share.key == kStandardOutput) {
      return fail("--share needs a folder and --key a file");
    }
    options.share = std::move(share);
    if (!summary_given) options.summary.reset();
  } else if (share.name || share.description ||
             share.dates != ShareDates::Date) {
    return fail(
        "--share-name, --share-description and --share-dates need "
        "--share DIR");
  }
  if ((options.reference_group || window_given) && !options.reference) {
    return fail(
        "--reference-group and --reference-age-window need --reference "
        "DATASET");
  }
  if (options.format.separator == options.format.decimal_mark) {
    return fail("the separator and the decimal mark must differ (try --sep ;)");
  }
  const bool grouped_output = options.group_summary || options.group_plots ||
                              options.tests || options.results;
  if (options.results && !options.group_by) {
    return fail("--results needs --group-by COLUMN");
  }
  if (grouped_output && !options.group_by) {
    return fail(
        "--group-summary, --group-plots and --tests need --group-by COLUMN");
  }
  if (options.group_by && !grouped_output) {
    return fail(
        "--group-by needs --group-summary FILE, --group-plots DIR or "
        "--tests FILE");
  }
  if (options.group_by && !options.groups) {
    return fail("--group-by needs --groups FILE");
  }
  if (options.groups && *options.groups == kStandardOutput) {
    return fail("--groups needs a file");
  }
  int to_standard_output = options.summary == kStandardOutput ? 1 : 0;
  for (const std::optional<std::string>& table :
       {options.trials, options.phases, options.group_summary,
        options.participants, options.tests, options.html, options.results}) {
    if (table && *table == kStandardOutput) ++to_standard_output;
  }
  if (to_standard_output > 1) {
    return fail(
        "only one table can go to standard output: give --summary FILE");
  }
  result.options = std::move(options);
  return result;
}

}  // namespace kelora::report
