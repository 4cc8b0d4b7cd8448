// The update check: whether the publisher names a newer version, and what
// the program then does.
#pragma once

#include <compare>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_config.h"

namespace qorvel {

// Compares two version texts numerically, part by part between the dots:
// 2.9 < 3.0 < 3.10, and 3 == 3.0 == 03.0. Blanks around a text are ignored.
// Unordered when either text is not made of decimal numbers between dots.
std::partial_ordering CompareVersions(std::string_view a, std::string_view b);

struct UpdateDecision {
  bool newer = false;  // latestVersion is newer than ours and alternateVersion is not ours
  std::string latestVersion, alternateVersion, currentVersion;
};

// Newer only when latestVersion is strictly newer than the built-in version
// and alternateVersion is not the built-in one; an empty, equal, older or
// unreadable latestVersion means current.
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
