// main.cpp - kelora-report: the researcher's analysis of Kelora result
// files, as summary and per-trial CSV tables and SVG learning curves.
#include <iostream>
#include <string>
#include <vector>

#include "file_system.h"
#include "report.h"

int main(int argc, char** argv) {
  kelora::report::SetBinaryStandardOutput();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kelora::report::RunReport(args, std::cout, std::cerr);
}
