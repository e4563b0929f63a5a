// lag_verdict.cpp - the verdict on a run's lags and its methods sentence.
#include "lag_verdict.h"

namespace kelora::check {
namespace {

const char kRemedies[] =
    "use a wired output (no Bluetooth or wireless headset), close other "
    "programs and turn the sound driver's enhancements off, then run "
    "kelora-check again";

}  // namespace

bool TooBusy(const PlayCounts& counts) {
  return static_cast<double>(counts.unreliable) >
         kMaxUnreliableShare * static_cast<double>(counts.found);
}

std::string TooBusyProblem(const PlayCounts& counts) {
  return Printf(
      "sound onset lag: the PC was too busy to measure: the capture timing of "
      "%zu of the %zu plays found was unreliable; close other programs and "
      "run kelora-check again",
      counts.unreliable, counts.found);
}

std::string MethodsSentence(const Figures& figures, std::string_view version,
                            std::string_view date) {
  const Summary& s = figures.summary;
  return Printf(
      "The sound onset lag of the test PC was %.1f ms (SD %.1f ms, "
      "5th\u201395th percentile %.1f\u2013%.1f ms, %zu plays), measured by "
      "loopback with kelora-check %.*s on %.*s.",
      s.mean, s.sd, figures.p5, s.p95, s.n, static_cast<int>(version.size()),
      version.data(), static_cast<int>(date.size()), date.data());
}

std::string LagVerdict(std::span<const PlayResult> results, bool measured,
                       std::string_view version, std::string_view date) {
  if (!measured) {
    return "Verdict: the sound onset lag was not measured (see above), so "
           "this run gives no methods sentence.\n";
  }
  const PlayCounts counts = CountPlays(results);
  if (TooBusy(counts)) {
    return Printf(
        "Verdict: the PC was too busy to measure: the capture timing of %zu "
        "of the %zu plays found was unreliable. Repeat the run with other "
        "programs closed; this run gives no methods sentence.\n",
        counts.unreliable, counts.found);
  }
  const Figures figures = FiguresOf(Lags(results));
  const double sd = figures.summary.sd;
  std::string verdict;
  if (sd <= kSmallLagSdMs) {
    verdict = Printf(
        "Verdict: the lag's SD of %.1f ms is small beside the reaction times "
        "the experiment measures (over a second, varying by 100 ms and more "
        "within a participant): this PC plays the sounds with timing fit for "
        "the experiment.",
        sd);
  } else if (sd <= kTolerableLagSdMs) {
    verdict = Printf(
        "Verdict: the lag's SD of %.1f ms is still small beside the reaction "
        "times the experiment measures, but more than a well-set PC gives (up "
        "to %.0f ms). To bring it down, %s.",
        sd, kSmallLagSdMs, kRemedies);
  } else {
    verdict = Printf(
        "Verdict: the lag's SD of %.1f ms is not small beside the reaction "
        "times the experiment measures: it blurs differences of a few tens of "
        "ms between conditions. Before examining participants, %s.",
        sd, kRemedies);
  }
  return verdict + "\nMethods: " + MethodsSentence(figures, version, date) +
         "\n";
}

}  // namespace kelora::check
