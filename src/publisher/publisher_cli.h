// The command line of qorvel-publisher, testable in-process apart from the
// serving loop.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qorvel::publisher {

// Runs `qorvel-publisher ARGS`: serve (the default) or build-site. Exit
// codes: 0 done, 1 failure, 2 bad arguments.
int RunPublisherCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qorvel::publisher
