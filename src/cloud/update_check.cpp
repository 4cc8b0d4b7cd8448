/*
 * Decides whether the program is out of date and acts on it. CompareVersions orders dotted decimal
 * versions without converting them to integers. DecideUpdate applies this to the configuration's
 * latest and alternate versions. When an update is due, CheckForUpdate shows a notice, launches
 * the updater or the update page through UpdateActions, and ends the process.
 */
#include "cloud/update_check.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"

// The spawn calls pass this process's environment on to the child.
extern char** environ;

namespace qorvel {

namespace {

// The parts of a version text, each without its leading zeros; nothing
// when the text is not decimal numbers between dots.
std::optional<std::vector<std::string_view>> VersionParts(std::string_view text) {
  text = TrimBlanks(text);
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) dot = text.size();
    std::string_view part = text.substr(start, dot - start);
    if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    while (part.size() > 1 && part.front() == '0') part.remove_prefix(1);
    parts.push_back(part);
    if (dot == text.size()) return parts;
    start = dot + 1;
  }
}

}  // namespace

std::partial_ordering CompareVersions(std::string_view a, std::string_view b) {
  const auto pa = VersionParts(a), pb = VersionParts(b);
  // An unparsable side is unordered, so it counts as neither greater nor equal in the callers'
  // tests.
  if (!pa || !pb) return std::partial_ordering::unordered;
  for (std::size_t i = 0; i < std::max(pa->size(), pb->size()); ++i) {
    // A missing part counts as 0; parts without leading zeros compare by
    // length first, then digit by digit, so no number can overflow.
    const std::string_view x = i < pa->size() ? (*pa)[i] : "0";
    const std::string_view y = i < pb->size() ? (*pb)[i] : "0";
    // "3" against "3.0" is equivalent because the missing part is padded as 0, and "10" beats "9"
    // by length.
    if (x.size() != y.size())
      return x.size() < y.size() ? std::partial_ordering::less : std::partial_ordering::greater;
    if (const int c = x.compare(y); c != 0)
      return c < 0 ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  return std::partial_ordering::equivalent;
}

UpdateDecision DecideUpdate(const CloudConfig& config, std::string_view currentVersion) {
  UpdateDecision d;
  d.latestVersion = config.latestVersion;
  d.alternateVersion = config.alternateVersion;
  d.currentVersion = std::string(currentVersion);
  const bool alternateIsOurs = config.alternateVersion == currentVersion ||
                               CompareVersions(config.alternateVersion, currentVersion) == 0;
  // Latest 2.0, alternate 1.5, current 1.5: the alternate matches this build, so no update is
  // offered even though 2.0 is greater.
  d.newer = CompareVersions(config.latestVersion, currentVersion) > 0 && !alternateIsOurs;
  return d;
}

UpdateDecision DecideUpdate(const CloudConfig& config) {
  return DecideUpdate(config, BuiltinText(TextRole::VersionText));
}

bool CheckForUpdate(const CloudConfig& config, const std::filesystem::path& runDirectory,
                    const std::string& programFileName, UpdateActions& actions) {
  if (!DecideUpdate(config).newer) return true;
  actions.ShowNotice(BuiltinText(TextRole::UpdateAvailableNotice));
  const std::filesystem::path updater = runDirectory / BuiltinText(TextRole::UpdaterFileName);
  if (actions.FileExists(updater)) {
    actions.StartProgram({updater.string(), programFileName});
  } else if (IsWebAddress(config.updateAddress)) {
    actions.OpenInBrowser(config.updateAddress);
  }
  // EndProcess does not return for SystemUpdateActions; the false return is reached only with
  // actions that come back.
  actions.EndProcess(0);
  return false;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // A name without a slash, such as "xdg-open", is looked up on PATH; a path is run as given.
  const int rc = argv[0].find('/') == std::string::npos
                     ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
                     : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) return false;
  // The update path ends the process at once; a child that has already
  // ended is reaped here.
  int status = 0;
  // WNOHANG returns at once, so a child that is still running is left to outlive this process.
  waitpid(pid, &status, WNOHANG);
  return true;
}

void SystemUpdateActions::ShowNotice(const std::string& text) { std::cerr << Utf8(text) << "\n"; }

bool SystemUpdateActions::FileExists(const std::filesystem::path& path) {
  // X_OK requires the file to be executable, not merely present.
  return ::access(path.c_str(), X_OK) == 0;
}

void SystemUpdateActions::StartProgram(const std::vector<std::string>& argv) { SpawnDetached(argv); }

void SystemUpdateActions::OpenInBrowser(const std::string& url) {
  if (IsWebAddress(url)) SpawnDetached({"xdg-open", url});
}

// _exit ends the process at once, skipping destructors and atexit handlers.
void SystemUpdateActions::EndProcess(int exitCode) { ::_exit(exitCode); }

}  // namespace qorvel
