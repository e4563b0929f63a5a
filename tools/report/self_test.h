// self_test.h - kelora-check's report.txt among kelora-report's inputs: the
// lab PC's timing self-test, whose methods sentence joins the paragraph for
// Methods and Results (--results). Such a report is no result file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelora::report {

// The name kelora-check gives its report in its output folder.
inline constexpr const char* kSelfTestReportName = "report.txt";

struct SelfTest {
  std::string path;     // as the inputs name it
  std::string version;  // of kelora-check: "1.2.1"
  std::string date;     // its "date:" line: "2024-05-13 10:15:02"
  std::string pc;       // its "PC:" line: the computer's name and Windows
  std::string verdict;  // the line after "Verdict: "; empty when none
  std::string methods;  // the sentence after "Methods: "; empty when none
};

// Whether the bytes are a report.txt of kelora-check: after its UTF-8
// byte-order mark, the line "kelora-check VERSION: timing and stimulus
// self-test". A result file never begins so.
bool IsSelfTestReport(std::string_view bytes);

// The report's figures; empty when the bytes are no such report. The
// verdict and the methods sentence are read from their lines, the last
// "Verdict: " and "Methods: " of the report, one line each as kelora-check
// writes them.
std::optional<SelfTest> ReadSelfTest(std::string_view bytes);

// The methods sentence in Hungarian, its figures with a decimal comma;
// empty when the sentence is not in the words kelora-check writes it in.
std::optional<std::string> HungarianMethodsSentence(std::string_view english);

// What the console says of a report read: "PATH: note: kelora-check's
// self-test of DATE (PC); its methods sentence joins " and quoted_in (the
// paragraph that quotes it), or with quoted_in empty, that --results would
// quote it; for a report without a sentence, its verdict.
std::string SelfTestNote(const SelfTest& test, std::string_view quoted_in);

}  // namespace kelora::report
