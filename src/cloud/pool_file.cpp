#include "cloud/pool_file.h"

#include <nettle/sha2.h>

#include "base/builtin_texts.h"
#include "base/files.h"
#include "cloud/pool_cipher.h"
#include "generation/pool_text.h"

namespace qorvel {

std::filesystem::path PoolFilePath(const std::filesystem::path& runDirectory) {
  return runDirectory / BuiltinText(TextRole::PoolFileName);
}

namespace {

std::string Sha256(std::string_view bytes) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::string digest(SHA256_DIGEST_SIZE, '\0');
  sha256_digest(&ctx, SHA256_DIGEST_SIZE, reinterpret_cast<std::uint8_t*>(digest.data()));
  return digest;
}

}  // namespace

std::string DecryptPoolFile(std::string_view bytes) {
  if (bytes.size() % 8 == 0) return DecryptPoolData(bytes);  // a file without the header
  if (bytes.size() % 8 != kPoolFileHeaderSize % 8 || bytes.size() < kPoolFileHeaderSize ||
      bytes.substr(0, kPoolFileMagic.size()) != kPoolFileMagic) {
    return {};
  }
  const std::string_view stored = bytes.substr(kPoolFileMagic.size(), SHA256_DIGEST_SIZE);
  const std::string_view data = bytes.substr(kPoolFileHeaderSize);
  if (Sha256(data) != stored) return {};
  return DecryptPoolData(data);
}

std::string EncryptPoolFile(std::string_view plainText) {
  const std::string data = EncryptPoolData(plainText);
  return std::string(kPoolFileMagic) + Sha256(data) + data;
}

std::string LocalPoolVersion(const std::filesystem::path& poolFile) {
  const auto bytes = ReadWholeFile(poolFile, kPoolFileLimit);
  if (!bytes) return {};
  return PoolTextVersion(DecryptPoolFile(*bytes));
}

bool LoadNamePools(const std::filesystem::path& poolFile, NamePoolStore& store) {
  const auto bytes = ReadWholeFile(poolFile, kPoolFileLimit);
  if (!bytes) return false;
  store.Replace(ParsePoolText(DecryptPoolFile(*bytes)));
  return true;
}

RefreshResult RefreshNamePools(const CloudConfig& config, HttpClient& http, Pause& pause,
                               const std::filesystem::path& poolFile, NamePoolStore& store,
                               const std::function<void(const std::string& version)>& onNewVersion) {
  RefreshResult result;
  const FileRead local = ReadFileChecked(poolFile, kPoolFileLimit);
  if (local) result.localVersion = PoolTextVersion(DecryptPoolFile(*local.content));
  if (config.poolFileVersion.empty()) {
    result.problem = RefreshProblem::NoServerVersion;
    return result;
  }
  if (result.localVersion == config.poolFileVersion) {
    result.success = true;
    return result;
  }
  if (local.problem.kind == FileProblemKind::Folder || local.problem.kind == FileProblemKind::NotRegular) {
    result.problem = RefreshProblem::WriteFailed;
    result.fileProblem = local.problem;
    return result;
  }
  HttpLimits limits;
  limits.maxBytes = kPoolFileLimit;
  limits.totalTimeout = std::chrono::seconds(120);
  const std::optional<std::string> body = http.Get(config.poolFileAddress, limits);
  if (!body) {
    result.problem = RefreshProblem::DownloadFailed;
    return result;
  }
  result.newVersion = PoolTextVersion(DecryptPoolFile(*body));
  if (result.newVersion.empty()) {
    result.problem = RefreshProblem::NotAPoolFile;
    return result;
  }
  {
    FileLock lock(poolFile);
    if (!lock.Held()) {
      result.problem = RefreshProblem::WriteFailed;
      result.fileProblem = {FileProblemKind::Locked, lock.SysError()};
      return result;
    }
    RemoveStaleTemporaries(poolFile);
    if (!WriteFileAtomically(poolFile, *body, &result.fileProblem)) {
      result.problem = RefreshProblem::WriteFailed;
      return result;
    }
  }
  result.downloaded = true;
  if (onNewVersion) onNewVersion(result.newVersion);
  pause.Wait(kRetryPause);
  LoadNamePools(poolFile, store);
  result.success = true;
  return result;
}

}  // namespace qorvel
