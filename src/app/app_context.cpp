#include "app/app_context.h"

#include <QDateTime>
#include <QElapsedTimer>

#include "base/builtin_texts.h"
#include "ui_support/message_service.h"

namespace qorvel {

QDate SystemClock::Today() const { return QDate::currentDate(); }

std::uint32_t SystemClock::TickMs() const {
  return static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
}

AppContext::AppContext(AppSetup setup, MessageService& messages, QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      settings_(setup_.runDirectory),
      messages_(messages),
      clock_(setup_.clock ? setup_.clock : std::make_shared<SystemClock>()),
      configAddresses_(setup_.configAddresses.empty() ? BuiltinConfigAddresses() : setup_.configAddresses),
      productTitle_(QString::fromStdString(BuiltinTextUtf8(TextRole::ProductTitle))),
      versionText_(QString::fromStdString(BuiltinTextUtf8(TextRole::VersionText))),
      profile_(std::make_unique<BabyProfileStore>(settings_, clock_->Today().year())),
      liked_(settings_.ServerIni()) {
  printer_.SetMessages(&messages_);
}

AppContext::~AppContext() = default;

std::unique_ptr<HttpClient> AppContext::MakeHttpClient(std::stop_token stop) const {
  if (setup_.makeHttpClient) return setup_.makeHttpClient(stop);
  return std::make_unique<CurlHttpClient>(std::move(stop));
}

void AppContext::PublishPools(NamePools pools) {
  pools_.Replace(std::move(pools));
  emit poolsReplaced();
}

void AppContext::PublishLikedNames(LikedNames names) {
  liked_ = std::move(names);
  emit likedNamesChanged();
}

void AppContext::PublishCloudConfig(CloudConfig config) {
  cloud_ = std::move(config);
  emit cloudConfigChanged();
}

void AppContext::PublishParentingDays(QStringList days) {
  parentingDays_ = std::move(days);
  emit parentingDaysChanged();
}

void AppContext::PublishPoets(std::vector<PoetRow> poets) {
  poets_ = std::move(poets);
  emit poetsChanged();
}

void AppContext::PublishGenerateEnabled(bool enabled) {
  generateEnabled_ = enabled;
  emit generateEnabledChanged(enabled);
}

std::filesystem::path AppContext::PoolFile() const { return PoolFilePath(settings_.RunDirectoryPath()); }

}  // namespace qorvel
