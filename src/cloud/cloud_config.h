// The configuration document of the publisher's server and its values.
#pragma once

#include <chrono>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/http_client.h"

namespace qorvel {

// The values of the configuration document (GBK); each empty when its entry
// is missing or no valid document was fetched.
struct CloudConfig {
  std::string knowledgeAddress;             // 育儿知识地址
  std::string dreamAddress;                 // 周公解梦
  std::string newsAddress;                  // 新闻地址
  std::string aboutAddress;                 // 关于我们
  std::string latestVersion;                // 版本号
  std::string alternateVersion;             // 备用版本号
  std::string updateAddress;                // 更新地址
  std::string toolbarText;                  // 工具栏文本
  std::string poolFileAddress;              // 云数据库
  std::string poolFileVersion;              // 云数据库_版本号
  std::vector<std::string> videos;          // 教学视频 entries: "title|address"
  bool valid = false;                       // a document holding the marker was fetched
  bool answered = false;                    // some address answered at all (set by the fetch)
  HttpFailure failure = HttpFailure::None;  // the last failed request's reason (set by the fetch)
};

// The program's words for a fetch that gave no valid document (UTF-8).
std::string DescribeConfigFailure(const CloudConfig& config);

// Waits between attempts; tests replace it to observe the pauses.
class Pause {
 public:
  virtual ~Pause() = default;
  virtual void Wait(std::chrono::milliseconds duration) = 0;
};

// Sleeps, cut short when a stop is requested.
class SleepPause : public Pause {
 public:
  explicit SleepPause(std::stop_token stop = {}) : stop_(std::move(stop)) {}
  void Wait(std::chrono::milliseconds duration) override;

 private:
  std::stop_token stop_;
};

inline constexpr std::chrono::milliseconds kRetryPause{600};

// True when the text holds the built-in marker.
bool IsCloudConfigDocument(std::string_view document);

// The fields of a valid document (marker present) and, for any text, the
// tutorial-video entries.
CloudConfig ParseCloudConfig(std::string_view document);

// The tutorial-video entries of a text: every "教学视频[" starts one; values
// trimmed, empty ones skipped, in document order.
std::vector<std::string> ParseVideoEntries(std::string_view document);

// Fetches the document: each address in turn, two attempts each, a pause of
// 600 ms after every attempt that gave no valid document. Each address has
// perAddress in all: a stalled answer ends by then.
inline constexpr std::chrono::milliseconds kConfigFetchPerAddress{15000};
CloudConfig FetchCloudConfig(HttpClient& http, Pause& pause, const std::vector<std::string>& addresses,
                             std::chrono::milliseconds perAddress = kConfigFetchPerAddress);

// The two built-in addresses.
std::vector<std::string> BuiltinConfigAddresses();

}  // namespace qorvel
