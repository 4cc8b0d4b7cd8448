/*
 * Reads the server's configuration document. FetchCloudConfig tries each address within a time
 * budget, making up to two attempts per address, and stops at the first body that
 * IsCloudConfigDocument accepts. ParseCloudConfig then fills a CloudConfig by TagValue lookups.
 * Tutorial-video entries are taken from any text, while the other fields are taken only when the
 * marker is present. DescribeConfigFailure turns the answered and failure fields left by the fetch
 * into a message.
 */
#include "cloud/cloud_config.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "base/tag_value.h"

namespace qorvel {
namespace {

const std::string kVideoTag = Gbk("教学视频");

}  // namespace

void SleepPause::Wait(std::chrono::milliseconds duration) {
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  // The predicate is never true, so the wait ends only when the duration runs out or a stop is
  // requested on stop_.
  wake.wait_for(lock, stop_, duration, [] { return false; });
}

bool IsCloudConfigDocument(std::string_view document) {
  return ContainsAligned(document, BuiltinText(TextRole::CloudConfigMarker));
}

std::vector<std::string> ParseVideoEntries(std::string_view document) {
  std::vector<std::string> videos;
  const std::string opener = kVideoTag + "[";
  const std::vector<std::string_view> pieces = SplitAligned(document, opener);
  // The first piece is the text before the first entry (when the document
  // starts with an entry the split gives an empty first piece).
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    // Splitting removes the opener from each piece, so it is put back so that TagValue can find
    // the tag it looks for.
    const std::string entry = opener + std::string(TrimBlanks(pieces[i]));
    const std::string value(TrimBlanks(TagValue(entry, kVideoTag)));
    if (!value.empty()) videos.push_back(value);
  }
  return videos;
}

CloudConfig ParseCloudConfig(std::string_view document) {
  CloudConfig config;
  config.videos = ParseVideoEntries(document);
  // Videos were already taken, so a text without the marker still returns its entries, with valid
  // left false.
  if (!IsCloudConfigDocument(document)) return config;
  config.valid = true;
  auto value = [document](const char* tag) { return TagValue(document, Gbk(tag)); };
  config.knowledgeAddress = value("育儿知识地址");
  config.dreamAddress = value("周公解梦");
  config.newsAddress = value("新闻地址");
  config.aboutAddress = value("关于我们");
  config.latestVersion = value("版本号");
  config.alternateVersion = value("备用版本号");
  config.updateAddress = value("更新地址");
  config.toolbarText = value("工具栏文本");
  config.poolFileAddress = value("云数据库");
  config.poolFileVersion = value("云数据库_版本号");
  return config;
}

CloudConfig FetchCloudConfig(HttpClient& http, Pause& pause, const std::vector<std::string>& addresses,
                             std::chrono::milliseconds perAddress) {
  using Clock = std::chrono::steady_clock;
  std::string last;
  bool answered = false;
  HttpFailure failure = HttpFailure::None;
  for (const std::string& address : addresses) {
    // Both attempts and the pause between them share perAddress. An attempt that stalls until the
    // time is up leaves nothing for the second attempt, and the check below skips it.
    const auto end = Clock::now() + perAddress;
    for (int attempt = 0; attempt < 2; ++attempt) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) break;
      HttpLimits limits;
      limits.maxBytes = kConfigDocumentLimit;
      limits.maxRedirects = 0;  // the document comes from the address named, or not at all
      limits.totalTimeout = left;
      limits.stallTimeout = std::min(limits.stallTimeout, left);
      limits.connectTimeout = std::min(limits.connectTimeout, left);
      HttpResult r = http.Fetch(address, limits);
      // answered stays true once any attempt brought a body, while failure and last follow only
      // the latest attempt.
      answered = answered || r.body.has_value();
      failure = r.failure;
      last = r.body.value_or(std::string());
      if (IsCloudConfigDocument(last)) {
        CloudConfig config = ParseCloudConfig(last);
        config.answered = true;
        return config;
      }
      pause.Wait(kRetryPause);
    }
  }
  // The last body is still parsed for its video entries. The message follows the last attempt: it
  // reports a non-configuration answer only when that attempt brought a body.
  CloudConfig config = ParseCloudConfig(last);
  config.answered = answered;
  config.failure = failure;
  return config;
}

std::string DescribeConfigFailure(const CloudConfig& config) {
  if (config.valid) return {};
  if (config.failure == HttpFailure::None && config.answered) return "服务器的回应不是配置文件，请稍后重试";
  return "无法取得服务器配置：" + DescribeHttpFailure(config.failure);
}

std::vector<std::string> BuiltinConfigAddresses() {
  return {BuiltinText(TextRole::CloudConfigAddressPrimary),
          BuiltinText(TextRole::CloudConfigAddressSecondary)};
}

}  // namespace qorvel
