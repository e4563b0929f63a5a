// lag_verdict.h - what a loopback run's lags mean for the experiment: the
// verdict line and the methods sentence that end kelora-check's report.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "check_report.h"
#include "loopback_analysis.h"

namespace kelora::check {

// The lag's SD (ms) up to which it is small beside the reaction times: no
// more than the keyboard's polling (8 ms, SD 2.3 ms) or a 15.6 ms tick (SD
// 4.5 ms) put into every RT, and a tenth of a percent on an RT SD of 100 ms.
inline constexpr double kSmallLagSdMs = 5.0;
// Up to this it is still small (half a percent on an RT SD of 100 ms), but
// more than a wired, well-set sound output gives; above it, not small.
inline constexpr double kTolerableLagSdMs = 10.0;
// More than this share of the plays found unreliable: the PC was too busy.
inline constexpr double kMaxUnreliableShare = 0.1;

// Whether too many of the plays found had unreliable timing to measure.
bool TooBusy(const PlayCounts& counts);

// The line of the not-measured list for a run that was too busy.
std::string TooBusyProblem(const PlayCounts& counts);

// "The sound onset lag of the test PC was M ms (SD S ms, 5th–95th
// percentile A–B ms, N plays), measured by loopback with kelora-check
// VERSION on DATE." from the figures of the lag table's `all` row (one
// decimal; UTF-8).
std::string MethodsSentence(const Figures& figures, std::string_view version,
                            std::string_view date);

// The end of the report: "Verdict: ..." on the lag's SD and what to do about
// it, then "Methods: " and the sentence; when the lag was not measured
// (`measured` false) or the PC was too busy, the verdict says so and there
// is no sentence. One paragraph per line, "\n" line ends.
std::string LagVerdict(std::span<const PlayResult> results, bool measured,
                       std::string_view version, std::string_view date);

}  // namespace kelora::check
