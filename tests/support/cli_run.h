// Runs the command-line tool in-process and captures what it prints.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace qorvel::cli {

struct CliRun {
  int code;
  std::string out, err;
};

inline CliRun RunCapture(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = RunCli(args, in, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace qorvel::cli
