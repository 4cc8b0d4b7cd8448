// The update check: whether the publisher names a newer version, and what
// the program then does.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_config.h"

namespace qorvel {

struct UpdateDecision {
  bool newer = false;  // latestVersion and alternateVersion both differ from ours
  std::string latestVersion, alternateVersion, currentVersion;
};

// Current when latestVersion is empty, or when either version equals the
// built-in one (plain text comparison).
UpdateDecision DecideUpdate(const CloudConfig& config, std::string_view currentVersion);
UpdateDecision DecideUpdate(const CloudConfig& config);  // against the built-in version

// What the program does when a newer version exists; the program implements
// it with a message box and the platform, tests observe it.
class UpdateActions {
 public:
  virtual ~UpdateActions() = default;
  virtual void ShowNotice(const std::string& text) = 0;  // GBK
  virtual bool FileExists(const std::filesystem::path& path) = 0;
  // Starts a program with an argument vector (no shell).
  virtual void StartProgram(const std::vector<std::string>& argv) = 0;
  virtual void OpenInBrowser(const std::string& url) = 0;
  virtual void EndProcess(int exitCode) = 0;
};

// The update check. Returns true when the program is current. Otherwise it
// shows the notice, starts the updater of the run directory with the
// program's own file name as its argument (or opens updateAddress in the
// browser when it is an http or https address) and ends the process.
bool CheckForUpdate(const CloudConfig& config, const std::filesystem::path& runDirectory,
                    const std::string& programFileName, UpdateActions& actions);

// The platform's actions: posix_spawn for the updater, xdg-open for the
// browser, _exit for the end.
class SystemUpdateActions : public UpdateActions {
 public:
  void ShowNotice(const std::string& text) override;
  bool FileExists(const std::filesystem::path& path) override;
  void StartProgram(const std::vector<std::string>& argv) override;
  void OpenInBrowser(const std::string& url) override;
  void EndProcess(int exitCode) override;
};

// Starts a program detached, by argument vector, searching PATH when the
// first element has no slash. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace qorvel
