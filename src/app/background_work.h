// The background pieces of the start-up and of the cloud refresh. Each runs
// on the thread pool with its inputs copied in and stops early when a stop is
// requested on its token; the main window applies the results on the
// interface thread, in order.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "cloud/cloud_config.h"
#include "cloud/http_client.h"
#include "collections/liked_names.h"
#include "generation/name_pools.h"
#include "generation/poems.h"
#include "session/http_client_factory.h"
#include "settings/basic_info.h"
#include "settings/settings_store.h"
#include "ui_support/task_runner.h"

namespace qorvel {

// Sleeps for a fixed duration instead of the one asked (tests shorten the
// pauses), cut short when a stop is requested.
class StoppablePause final : public Pause {
 public:
  StoppablePause(std::chrono::milliseconds duration, std::stop_token stop)
      : duration_(duration), sleep_(std::move(stop)) {}
  void Wait(std::chrono::milliseconds) override { sleep_.Wait(duration_); }

 private:
  std::chrono::milliseconds duration_;
  SleepPause sleep_;
};

// What the start-up reads from disk and the built-in data.
struct LocalStartupData {
  BabyProfile profile;        // as saved; no date when none is
  QStringList parentingDays;  // "育儿知识天天读 - 第N天", N = 1..365
  QString machineName;
  std::string localPoolVersion;  // GBK, "" without a readable file
  std::optional<LikedNames> liked;
  std::optional<NamePools> pools;  // none when there is no pool file
  std::vector<PoetRow> poets;
};

// One result of the start-up, in the order they are produced.
struct StartupStep {
  std::shared_ptr<const LocalStartupData> local;  // first result
  std::shared_ptr<const CloudConfig> cloud;       // second result
};

struct StartupInput {
  SettingsStore settings;
  std::filesystem::path poolFile;
  std::vector<std::string> configAddresses;
  HttpClientFactory makeHttpClient;
  std::chrono::milliseconds retryPause{600};
  std::stop_token stop;
};

// The parenting tree's daily entries.
QStringList ParentingDayTitles();

// Reads the local data, then fetches the configuration document.
void RunStartup(StartupInput input, TaskSteps<StartupStep>& steps);

struct RefreshOutcome {
  bool success = false;
  bool cancelled = false;
  QString newVersion;              // a downloaded file's version, else empty
  std::optional<NamePools> pools;  // reloaded after a download
};

struct RefreshInput {
  CloudConfig config;
  std::filesystem::path poolFile;
  HttpClientFactory makeHttpClient;
  std::chrono::milliseconds pause{600};
  std::stop_token stop;
};

// Brings the local name-pool file up to the server's version. A stop raised
// before the file is written cancels without touching the file; the write
// itself replaces the file atomically and is never interrupted.
RefreshOutcome RunCloudRefresh(RefreshInput input);

}  // namespace qorvel
