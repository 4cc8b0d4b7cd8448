#include "app/app_context.h"

#include "base/builtin_texts.h"
#include "ui_support/message_service.h"

namespace qorvel {

AppContext::AppContext(AppSetup setup, MessageService& messages)
    : setup_(std::move(setup)),
      settings_(setup_.runDirectory),
      messages_(messages),
      clock_(setup_.clock ? setup_.clock : std::make_shared<SystemClock>()),
      configAddresses_(setup_.configAddresses.empty() ? BuiltinConfigAddresses() : setup_.configAddresses),
      makeHttpClient_(setup_.makeHttpClient
                          ? setup_.makeHttpClient
                          : HttpClientFactory([](std::stop_token stop) -> std::unique_ptr<HttpClient> {
                              return std::make_unique<CurlHttpClient>(std::move(stop));
                            })),
      productTitle_(QString::fromStdString(BuiltinTextUtf8(TextRole::ProductTitle))),
      versionText_(QString::fromStdString(BuiltinTextUtf8(TextRole::VersionText))),
      profile_(std::make_unique<BabyProfileStore>(settings_, clock_->Today().year())),
      liked_(settings_.ServerIni()) {
  printer_.SetMessages(&messages_);
}

AppContext::~AppContext() = default;

std::filesystem::path AppContext::PoolFile() const { return PoolFilePath(settings_.RunDirectoryPath()); }

}  // namespace qorvel
