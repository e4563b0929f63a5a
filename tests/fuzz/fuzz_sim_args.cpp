// fuzz_sim_args.cpp - any command line for kelora-sim. Parsing gives
// exactly one outcome; options that it accepts run a whole simulation into
// memory, and the result file written must read back without an error as
// the one examination that was asked for: its names, date, answers and
// reaction times, completed or with its open trial.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_file_layer.h"
#include "fuzz_check.h"
#include "result_reader.h"
#include "sim_args.h"
#include "simulate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelora;
  using fuzz::Check;
  const std::vector<std::string> args = fuzz::Arguments(data, size);

  const sim::ParseResult parsed = sim::ParseSimArgs(args);
  const int outcomes = (parsed.help ? 1 : 0) + (parsed.options ? 1 : 0) +
                       (parsed.error.empty() ? 0 : 1);
  Check(outcomes == 1, "exactly one outcome");
  if (!parsed.options) return 0;
  const sim::SimOptions& options = *parsed.options;
  // Every wrong answer adds a trial; keep one run short.
  if (options.answers.size() > 2000) return 0;

  testing::FakeFileLayer files;
  const sim::SimOutcome outcome = sim::Simulate(options, files);
  Check(outcome.opened && !outcome.write_failed, "the file is written");
  const ReadResult read = ReadResultFile(files.files[options.out]);
  Check(read.is_result_file && read.errors.empty(),
        "the file written reads without an error");
  Check(read.examinations.size() == 1, "one examination");
  const Examination& exam = read.examinations[0];
  Check(exam.language == options.language, "the language asked for");
  Check(exam.participant == options.participant &&
            exam.experimenter == options.experimenter,
        "the names as given");
  const LocalTime date = options.date.value_or(files.now);
  Check(exam.date && exam.date->year == date.year &&
            exam.date->month == date.month && exam.date->day == date.day &&
            exam.date->hour == date.hour && exam.date->minute == date.minute &&
            exam.date->second == date.second,
        "the date as given");
  Check(exam.trials.size() == outcome.answers, "one trial per answer");
  Check(exam.completed == outcome.completed &&
            exam.open_trial.has_value() == !outcome.completed,
        "completed, or ended early with its open trial");
  if (options.stop_after && !outcome.completed) {
    Check(outcome.answers == *options.stop_after, "stopped after K answers");
  }
  for (std::size_t k = 0; k < exam.trials.size(); ++k) {
    const TrialRecord& t = exam.trials[k];
    const bool asked_correct =
        k >= options.answers.size() || options.answers[k] == 'c';
    Check(t.correct == asked_correct, "the answers as given");
    if (options.reaction_time_ms < 100000) {
      Check(t.reaction_time_ms == options.reaction_time_ms,
            "the reaction time as given");
    }
  }
  return 0;
}
