/*
 * Implements the tool's command registry, dispatch and shared argument helpers. Each command file
 * defines static Registrar objects whose constructors push a Command into one function-local list.
 * RunCli matches the leading argument words against the registered names, drops the matched words
 * and calls the command's run function with a Context holding the rest. ParseArgs splits those
 * arguments into positionals, flags and valued options. The Arg* helpers and BadInput/Failure turn
 * bad arguments and failed file work into a message on err and exit code 2 or 1, and BadInput
 * always adds the command's usage line.
 */
#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iostream>

#include "base/builtin_texts.h"
#include "base/files.h"
#include "base/gbk_text.h"
#include "numerology/char_tables.h"

namespace qorvel::cli {
namespace {

// A function-local static is built on first use, so Registrar constructors in other files can push
// into it during static initialisation whatever order the files are initialised in.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

// Splits each registered name on spaces and keeps the one with the most words that equal the
// leading arguments; consumed gets that word count, 0 when nothing matches. For args "pool build
// src out" the name "pool build" matches 2 words.
const Command* FindCommand(const std::vector<std::string>& args, std::size_t& consumed) {
  // Longest match first: "pool text" before "pool".
  const Command* best = nullptr;
  std::size_t bestWords = 0;
  for (const Command& c : Registry()) {
    std::vector<std::string_view> words;
    std::string_view name = c.name;
    for (std::size_t start = 0; start <= name.size();) {
      std::size_t sp = name.find(' ', start);
      if (sp == std::string_view::npos) sp = name.size();
      words.push_back(name.substr(start, sp - start));
      start = sp + 1;
    }
    // Names with more words than the arguments cannot match, and a name no longer than the current
    // best is skipped, so among equal-length matches the first registered one wins.
    if (words.size() > args.size() || words.size() <= bestWords) continue;
    if (std::equal(words.begin(), words.end(), args.begin())) {
      best = &c;
      bestWords = words.size();
    }
  }
  consumed = bestWords;
  return best;
}

void PrintHelp(std::ostream& out) {
  out << "qorvel-cli " << BuiltinTextUtf8(TextRole::VersionText) << ": the command-line tool of "
      << BuiltinTextUtf8(TextRole::ProductTitle) << "\n\n"
      << "Usage: qorvel-cli COMMAND [ARGUMENTS] [--json]\n\nCommands:\n";
  // Sorts a copy by name, so help is alphabetical whatever the registration order.
  std::vector<Command> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  for (const Command& c : sorted) {
    out << "  " << c.name;
    if (!c.usage.empty()) out << " " << c.usage;
    out << "\n      " << c.summary << "\n";
  }
  out << "\nTexts are read and printed as UTF-8. Exit codes: 0 done, 1 failed, 2 bad input.\n";
}

}  // namespace

Registrar::Registrar(const Command& command) { Registry().push_back(command); }

// Gives the last value of a valued option; a flag (present with no values) and an absent option
// both give nullopt.
std::optional<std::string> ParsedArgs::Value(const std::string& name) const {
  auto it = options.find(name);
  if (it == options.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& args,
                                    const std::vector<std::string>& flags,
                                    const std::vector<std::string>& valued, std::string& error) {
  ParsedArgs parsed;
  bool onlyPositional = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Plain words, a lone "-" and dash-digit words such as "-5" stay positional so negative
    // numbers pass through; after "--" every argument is positional.
    if (onlyPositional || a.size() < 2 || a[0] != '-' || (a[1] >= '0' && a[1] <= '9')) {
      parsed.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      onlyPositional = true;
      continue;
    }
    // "--name=value" splits at the first '='.
    std::string name = a, value;
    bool inlineValue = false;
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    // A flag written with "=value" is not taken as a flag; unless it is also a valued option it
    // ends as "unknown option", e.g. "--json=1".
    if (std::find(flags.begin(), flags.end(), name) != flags.end() && !inlineValue) {
      // operator[] inserts an empty value list, which makes Has true while Value stays nullopt.
      parsed.options[name];
      continue;
    }
    if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          error = name + " needs a value";
          return std::nullopt;
        }
        // The next argument is taken as the value even when it begins with a dash.
        value = args[++i];
      }
      // Repeats accumulate in order, which is what lets Value return the last one.
      parsed.options[name].push_back(value);
      continue;
    }
    error = "unknown option " + name;
    return std::nullopt;
  }
  return parsed;
}

int BadInput(Context& ctx, std::string_view command, std::string_view message) {
  ctx.err << "qorvel-cli " << command << ": " << message << "\n";
  // Prints a usage line for each registered command with this exact name; a name nobody registered
  // gets only the message.
  for (const Command& c : Registry()) {
    if (c.name == command) ctx.err << "usage: qorvel-cli " << c.name << " " << c.usage << "\n";
  }
  return kExitBadInput;
}

int Failure(Context& ctx, std::string_view command, std::string_view message) {
  ctx.err << "qorvel-cli " << command << ": " << message << "\n";
  return kExitFailure;
}

bool ReadArgFile(Context& ctx, std::string_view command, const std::string& path, std::string& content) {
  FileRead file = ReadFileChecked(path);
  if (!file) {
    // A file that cannot be read counts as bad input (exit 2), with the reason that the read
    // problem describes.
    BadInput(ctx, command, file.problem.Describe(path));
    return false;
  }
  content = std::move(*file.content);
  return true;
}

bool ArgHasStrokeData(Context& ctx, std::string_view command, std::string_view what, std::string_view gbk) {
  const std::string_view unknown = FirstUnknownChar(gbk);
  // An empty result from FirstUnknownChar means every character has stroke data.
  if (unknown.empty()) return true;
  BadInput(ctx, command,
           "the " + std::string(what) + " holds '" + Utf8(unknown) +
               "', a character without stroke data; a name cannot be scored with it");
  return false;
}

int WriteOutFile(Context& ctx, std::string_view command, const std::string& path, std::string_view content) {
  FileProblem problem;
  if (WriteFileAtomically(path, content, &problem)) return kExitOk;
  // A folder or device named as the file, or a path through a file, is a bad
  // argument; anything else is a failed write.
  const bool badTarget = problem.kind == FileProblemKind::Folder ||
                         problem.kind == FileProblemKind::NotRegular || problem.sysError == ENOTDIR;
  return badTarget ? BadInput(ctx, command, problem.Describe(path))
                   : Failure(ctx, command, problem.Describe(path));
}

bool ArgToGbk(Context& ctx, std::string_view command, std::string_view what, std::string_view utf8,
              std::string& gbk) {
  auto converted = Utf8ToGbk(utf8);
  if (!converted) {
    BadInput(ctx, command,
             std::string(what) + " is not valid UTF-8 text that GBK can hold (" + converted.error + ")");
    return false;
  }
  gbk = std::move(*converted.text);
  return true;
}

bool ArgToInt(Context& ctx, std::string_view command, std::string_view what, std::string_view text,
              long long min, long long max, long long& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars reads base 10 with an optional '-' but no '+' or spaces; ptr != last rejects
  // trailing text such as "3x", ec catches overflow, and empty text is rejected explicitly.
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || ptr != last || value < min || value > max) {
    BadInput(ctx, command,
             std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", not '" + std::string(text) + "'");
    return false;
  }
  return true;
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  // With no arguments help goes to err with exit 2; asking for help sends it to out with exit 0.
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(args.empty() ? err : out);
    return args.empty() ? kExitBadInput : kExitOk;
  }
  if (args[0] == "--version") {
    out << "qorvel-cli " << BuiltinTextUtf8(TextRole::VersionText) << "\n";
    return kExitOk;
  }
  std::size_t consumed = 0;
  const Command* command = FindCommand(args, consumed);
  if (!command) {
    err << "qorvel-cli: unknown command '" << args[0] << "'; see qorvel-cli --help\n";
    return kExitBadInput;
  }
  // The command sees only the arguments after its matched name words.
  Context ctx{std::vector<std::string>(args.begin() + static_cast<long>(consumed), args.end()), in, out, err};
  // "--help" anywhere among the command's arguments, even after "--" or in the place of an option
  // value, prints the usage line and the command never runs.
  if (std::find(ctx.args.begin(), ctx.args.end(), "--help") != ctx.args.end()) {
    out << "usage: qorvel-cli " << command->name << " " << command->usage << "\n  " << command->summary
        << "\n";
    return kExitOk;
  }
  return command->run(ctx);
}

}  // namespace qorvel::cli
