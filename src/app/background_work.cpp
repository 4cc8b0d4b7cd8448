#include "app/background_work.h"

#include <QSysInfo>

#include "cloud/pool_file.h"
#include "ui_support/gbk_qt.h"

namespace qorvel {
namespace {

// Passes requests through and drops a body that arrives after the stop was
// raised, so that nothing downloaded after a cancel is ever written.
class StopAwareClient final : public HttpClient {
 public:
  StopAwareClient(std::unique_ptr<HttpClient> inner, std::stop_token stop)
      : inner_(std::move(inner)), stop_(std::move(stop)) {}
  std::optional<std::string> Get(const std::string& url, const HttpLimits& limits) override {
    if (stop_.stop_requested()) return std::nullopt;
    auto body = inner_->Get(url, limits);
    if (stop_.stop_requested()) return std::nullopt;
    return body;
  }

 private:
  std::unique_ptr<HttpClient> inner_;
  std::stop_token stop_;
};

std::unique_ptr<HttpClient> MakeClient(const HttpClientFactory& factory, const std::stop_token& stop) {
  std::unique_ptr<HttpClient> inner = factory ? factory(stop) : std::make_unique<CurlHttpClient>(stop);
  return std::make_unique<StopAwareClient>(std::move(inner), stop);
}

}  // namespace

QStringList ParentingDayTitles() {
  QStringList days;
  days.reserve(365);
  for (int n = 1; n <= 365; ++n) days.append(QStringLiteral("育儿知识天天读 - 第%1天").arg(n));
  return days;
}

void RunStartup(StartupInput input, TaskSteps<StartupStep>& steps) {
  auto local = std::make_shared<LocalStartupData>();
  local->profile = ReadBabyProfile(input.settings, FreshProfile(0));
  local->parentingDays = ParentingDayTitles();
  local->machineName = QSysInfo::machineHostName();
  local->localPoolVersion = LocalPoolVersion(input.poolFile);
  local->liked.emplace(input.settings.ServerIni());
  // An unreadable server.ini leaves the list empty; the first change to it
  // then fails to save and says so.
  static_cast<void>(local->liked->LoadLikedNames());
  NamePoolStore store;
  if (LoadNamePools(input.poolFile, store)) local->pools = *store.Snapshot();
  local->poets = ListPoets({});
  steps.Add(StartupStep{local, nullptr});
  if (input.stop.stop_requested()) return;

  auto http = MakeClient(input.makeHttpClient, input.stop);
  StoppablePause pause(input.retryPause, input.stop);
  auto cloud = std::make_shared<CloudConfig>(FetchCloudConfig(*http, pause, input.configAddresses));
  if (!input.stop.stop_requested()) steps.Add(StartupStep{nullptr, cloud});
}

RefreshOutcome RunCloudRefresh(RefreshInput input) {
  RefreshOutcome outcome;
  auto http = MakeClient(input.makeHttpClient, input.stop);
  StoppablePause pause(input.pause, input.stop);
  NamePoolStore store;
  const RefreshResult result =
      RefreshNamePools(input.config, *http, pause, input.poolFile, store,
                       [&](const std::string& version) { outcome.newVersion = FromGbk(version); });
  outcome.success = result.success;
  outcome.cancelled = input.stop.stop_requested();
  if (result.downloaded) outcome.pools = *store.Snapshot();
  return outcome;
}

}  // namespace qorvel
