// The assembly of the program's stores and services. One AppContext lives as
// long as the process; the main window hands each window the stores and
// services it uses, never the context itself. Nothing else is global.
#pragma once

#include <QString>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "collections/ui/list_printer.h"
#include "session/baby_profile_store.h"
#include "session/clock.h"
#include "session/cloud_state_store.h"
#include "session/http_client_factory.h"
#include "session/last_generation_store.h"
#include "session/liked_names_store.h"
#include "session/pools_store.h"
#include "settings/settings_store.h"

namespace qorvel {

class MessageService;

// Durations of the window's timed steps.
struct AppTiming {
  std::chrono::milliseconds fadeStep{25};  // each of the 15 fade steps
  std::chrono::milliseconds newsTimeout{10000};
  std::chrono::milliseconds retryPause{600};  // configuration fetch and refresh
  std::chrono::milliseconds exitWait{3000};   // bound on waiting for running work at exit
};

// Everything a context is built from. The defaults are those of the running
// program; tests and the screenshot mode replace some.
struct AppSetup {
  std::filesystem::path runDirectory;
  // Empty: a curl client.
  HttpClientFactory makeHttpClient;
  std::shared_ptr<const Clock> clock;
  AppTiming timing;
  std::vector<std::string> configAddresses;  // empty: the built-in ones
  // The user's desktop folder for the launcher; empty: asks the desktop.
  QString desktopFolder;
  // The program the launcher starts; empty: this executable.
  QString programPath;
  // Whether the window may change its opacity (false where the platform
  // cannot: fades and transparency are then skipped).
  bool opacitySupported = true;
};

class AppContext {
 public:
  AppContext(AppSetup setup, MessageService& messages);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Services.
  const SettingsStore& Settings() const { return settings_; }
  MessageService& Messages() const { return messages_; }
  const Clock& GetClock() const { return *clock_; }
  const AppTiming& Timing() const { return setup_.timing; }
  const AppSetup& Setup() const { return setup_; }
  const std::vector<std::string>& ConfigAddresses() const { return configAddresses_; }
  const HttpClientFactory& HttpClients() const { return makeHttpClient_; }
  // The one printer of the poetry, recommendation, liked and comparison lists.
  ListPrinter& Printer() { return printer_; }

  // Stores.
  // The baby's profile: the one the forms show and the one last saved.
  BabyProfileStore& Profile() { return *profile_; }
  PoolsStore& Pools() { return pools_; }
  LikedNamesStore& Liked() { return liked_; }
  CloudStateStore& Cloud() { return cloud_; }
  LastGenerationStore& LastGeneration() { return lastGeneration_; }

  // The product title and the version text (UTF-8 edge of the built-in texts).
  const QString& ProductTitle() const { return productTitle_; }
  const QString& VersionText() const { return versionText_; }

  // The local name-pool file of the run directory.
  std::filesystem::path PoolFile() const;

 private:
  AppSetup setup_;
  SettingsStore settings_;
  MessageService& messages_;
  std::shared_ptr<const Clock> clock_;
  std::vector<std::string> configAddresses_;
  HttpClientFactory makeHttpClient_;
  QString productTitle_;
  QString versionText_;
  std::unique_ptr<BabyProfileStore> profile_;
  PoolsStore pools_;
  LikedNamesStore liked_;
  CloudStateStore cloud_;
  LastGenerationStore lastGeneration_;
  ListPrinter printer_;
};

}  // namespace qorvel
