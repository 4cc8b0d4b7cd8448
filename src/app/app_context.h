// The process-wide state of the program and the seams its windows reach the
// outside world through. One AppContext lives as long as the process; every
// window receives it by reference. Nothing else is global.
#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "cloud/cloud_config.h"
#include "cloud/http_client.h"
#include "cloud/pool_file.h"
#include "collections/liked_names.h"
#include "collections/ui/list_printer.h"
#include "generation/poems.h"
#include "session/baby_profile_store.h"
#include "settings/settings_store.h"

namespace qorvel {

class MessageService;

// The date and the millisecond tick; tests fix both.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDate Today() const = 0;
  virtual std::uint32_t TickMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  QDate Today() const override;
  std::uint32_t TickMs() const override;
};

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
  // Makes an HTTP client for one piece of work; `stop` ends its requests early.
  std::function<std::unique_ptr<HttpClient>(std::stop_token stop)> makeHttpClient;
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

class AppContext : public QObject {
  Q_OBJECT

 public:
  AppContext(AppSetup setup, MessageService& messages, QObject* parent = nullptr);
  ~AppContext() override;

  const SettingsStore& Settings() const { return settings_; }
  MessageService& Messages() const { return messages_; }
  const Clock& GetClock() const { return *clock_; }
  const AppTiming& Timing() const { return setup_.timing; }
  const AppSetup& Setup() const { return setup_; }
  const std::vector<std::string>& ConfigAddresses() const { return configAddresses_; }
  std::unique_ptr<HttpClient> MakeHttpClient(std::stop_token stop) const;

  // The product title and the version text (UTF-8 edge of the built-in texts).
  const QString& ProductTitle() const { return productTitle_; }
  const QString& VersionText() const { return versionText_; }

  // The baby's profile: the one the forms show and the one last saved.
  BabyProfileStore& Profile() { return *profile_; }
  const BabyProfileStore& Profile() const { return *profile_; }

  NamePoolStore& Pools() { return pools_; }
  const NamePoolStore& Pools() const { return pools_; }
  void PublishPools(NamePools pools);

  LikedNames& Liked() { return liked_; }
  const LikedNames& Liked() const { return liked_; }
  void PublishLikedNames(LikedNames names);
  // Call after changing Liked() in place.
  void NotifyLikedNamesChanged() { emit likedNamesChanged(); }

  const CloudConfig& Cloud() const { return cloud_; }
  void PublishCloudConfig(CloudConfig config);

  // The last generation of the naming tab: its surname and its given names
  // (the names are empty until a generation ran and while one runs).
  struct Generation {
    std::string surname;             // GBK, as typed when it was accepted
    std::vector<std::string> names;  // GBK given names in the generator's order
    std::string emptyReason;         // GBK: why it found nothing, when it did not
  };
  Generation& LastGeneration() { return lastGeneration_; }
  const Generation& LastGeneration() const { return lastGeneration_; }

  // Start-up data for pages that later bind to it.
  const QStringList& ParentingDays() const { return parentingDays_; }
  void PublishParentingDays(QStringList days);
  const std::vector<PoetRow>& Poets() const { return poets_; }
  void PublishPoets(std::vector<PoetRow> poets);
  bool GenerateEnabled() const { return generateEnabled_; }
  void PublishGenerateEnabled(bool enabled);

  // The one printer of the poetry and recommendation lists.
  ListPrinter& Printer() { return printer_; }

  // The local name-pool file of the run directory.
  std::filesystem::path PoolFile() const;

 signals:
  void poolsReplaced();
  void likedNamesChanged();
  void cloudConfigChanged();
  void parentingDaysChanged();
  void poetsChanged();
  void generateEnabledChanged(bool enabled);

 private:
  AppSetup setup_;
  SettingsStore settings_;
  MessageService& messages_;
  std::shared_ptr<const Clock> clock_;
  std::vector<std::string> configAddresses_;
  QString productTitle_;
  QString versionText_;
  std::unique_ptr<BabyProfileStore> profile_;
  NamePoolStore pools_;
  LikedNames liked_;
  CloudConfig cloud_;
  Generation lastGeneration_;
  QStringList parentingDays_;
  std::vector<PoetRow> poets_;
  bool generateEnabled_ = false;
  ListPrinter printer_;
};

}  // namespace qorvel
