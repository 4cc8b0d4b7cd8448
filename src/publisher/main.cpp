/*
 * Hands the arguments after the program name, with the standard streams, to RunPublisherCli and
 * exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "publisher/publisher_cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return qorvel::publisher::RunPublisherCli(args, std::cout, std::cerr);
}
