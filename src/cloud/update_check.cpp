#include "cloud/update_check.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"

extern char** environ;

namespace qorvel {

UpdateDecision DecideUpdate(const CloudConfig& config, std::string_view currentVersion) {
  UpdateDecision d;
  d.latestVersion = config.latestVersion;
  d.alternateVersion = config.alternateVersion;
  d.currentVersion = std::string(currentVersion);
  d.newer = !config.latestVersion.empty() && config.latestVersion != currentVersion &&
            config.alternateVersion != currentVersion;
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
  actions.EndProcess(0);
  return false;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = argv[0].find('/') == std::string::npos
                     ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
                     : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) return false;
  // The update path ends the process at once; a child that has already
  // ended is reaped here.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

void SystemUpdateActions::ShowNotice(const std::string& text) { std::cerr << Utf8(text) << "\n"; }

bool SystemUpdateActions::FileExists(const std::filesystem::path& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

void SystemUpdateActions::StartProgram(const std::vector<std::string>& argv) { SpawnDetached(argv); }

void SystemUpdateActions::OpenInBrowser(const std::string& url) {
  if (IsWebAddress(url)) SpawnDetached({"xdg-open", url});
}

void SystemUpdateActions::EndProcess(int exitCode) { ::_exit(exitCode); }

}  // namespace qorvel
