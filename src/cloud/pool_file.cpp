#include "cloud/pool_file.h"

#include "base/builtin_texts.h"
#include "base/files.h"
#include "cloud/pool_cipher.h"
#include "generation/pool_text.h"

namespace qorvel {

std::filesystem::path PoolFilePath(const std::filesystem::path& runDirectory) {
  return runDirectory / BuiltinText(TextRole::PoolFileName);
}

std::string DecryptPoolFile(std::string_view bytes) { return DecryptPoolData(bytes); }

std::string EncryptPoolFile(std::string_view plainText) { return EncryptPoolData(plainText); }

std::string LocalPoolVersion(const std::filesystem::path& poolFile) {
  const auto bytes = ReadWholeFile(poolFile);
  if (!bytes) return {};
  return PoolTextVersion(DecryptPoolFile(*bytes));
}

bool LoadNamePools(const std::filesystem::path& poolFile, NamePoolStore& store) {
  const auto bytes = ReadWholeFile(poolFile);
  if (!bytes) return false;
  store.Replace(ParsePoolText(DecryptPoolFile(*bytes)));
  return true;
}

RefreshResult RefreshNamePools(const CloudConfig& config, HttpClient& http, Pause& pause,
                               const std::filesystem::path& poolFile, NamePoolStore& store,
                               const std::function<void(const std::string& version)>& onNewVersion) {
  RefreshResult result;
  if (config.poolFileVersion.empty()) return result;
  result.localVersion = LocalPoolVersion(poolFile);
  if (result.localVersion == config.poolFileVersion) {
    result.success = true;
    return result;
  }
  HttpLimits limits;
  limits.maxBytes = kPoolFileLimit;
  limits.totalTimeout = std::chrono::seconds(120);
  const std::optional<std::string> body = http.Get(config.poolFileAddress, limits);
  if (!body) return result;
  result.newVersion = PoolTextVersion(DecryptPoolFile(*body));
  if (result.newVersion.empty()) return result;
  if (!WriteFileAtomically(poolFile, *body)) return result;
  result.downloaded = true;
  if (onNewVersion) onNewVersion(result.newVersion);
  pause.Wait(kRetryPause);
  LoadNamePools(poolFile, store);
  result.success = true;
  return result;
}

}  // namespace qorvel
