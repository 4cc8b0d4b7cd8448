// The command-line tool's commands. main() is a thin shell over RunCli, so
// tests run every command in-process.
//
// Every command takes and prints UTF-8, accepts --json for one JSON object,
// and exits with 2 and a clear message on bad input.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;

struct Context {
  std::vector<std::string> args;  // the arguments after the command name
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

using CommandFunction = int (*)(Context&);

struct Command {
  std::string_view name;     // "tag", or "pool text" for a sub-command
  std::string_view usage;    // the arguments, as --help shows them
  std::string_view summary;  // one line
  CommandFunction run;
};

// Registers a command; each command file holds one static registrar per
// command.
struct Registrar {
  explicit Registrar(const Command& command);
};

// Runs the tool on argv[1..]: the exit code.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// Options of a command: flags (no value) and valued options, each given by
// name with its dashes ("--json", "--month"). A valued option may repeat;
// the last value counts unless the command reads all of them.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> options;
  bool Has(const std::string& name) const { return options.count(name) != 0; }
  std::optional<std::string> Value(const std::string& name) const;
};

// Parses the arguments; on an unknown option or a valued option without its
// value, writes the message to `error` and returns nothing.
std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& args,
                                    const std::vector<std::string>& flags,
                                    const std::vector<std::string>& valued, std::string& error);

// Prints "qorvel-cli <command>: <message>" and the usage line to err; returns
// kExitBadInput.
int BadInput(Context& ctx, std::string_view command, std::string_view message);

// Prints "qorvel-cli <command>: <message>" to err; returns kExitFailure (for
// a failed fetch or write, where the input itself was fine).
int Failure(Context& ctx, std::string_view command, std::string_view message);

// Reads a file named by an argument: false (after BadInput's message saying
// why: missing, a folder, a FIFO or device, too large, unreadable) when it
// cannot be read.
bool ReadArgFile(Context& ctx, std::string_view command, const std::string& path, std::string& content);

// Writes an output file named by an argument, atomically: kExitOk; else the
// message and kExitBadInput when a folder, FIFO or device stands there,
// kExitFailure when the write itself failed.
int WriteOutFile(Context& ctx, std::string_view command, const std::string& path, std::string_view content);

// Converts a UTF-8 argument to GBK; false (after BadInput's message) when it
// is not valid UTF-8 or has characters GBK lacks.
bool ArgToGbk(Context& ctx, std::string_view command, std::string_view what, std::string_view utf8,
              std::string& gbk);

// False (after BadInput's message naming it) when the GBK text of a name part
// (`what`: "surname", "given name") holds a character without stroke data.
bool ArgHasStrokeData(Context& ctx, std::string_view command, std::string_view what, std::string_view gbk);

// A decimal integer argument, whole text; false with a message otherwise.
bool ArgToInt(Context& ctx, std::string_view command, std::string_view what, std::string_view text,
              long long min, long long max, long long& value);

}  // namespace qorvel::cli
