/*
 * Reads, checks and refreshes the encrypted name-pool file. DecryptPoolFile and EncryptPoolFile
 * wrap pool_cipher's data in the checksum header, and LocalPoolVersion and LoadNamePools read the
 * file on disk. RefreshNamePools compares versions, downloads and checks a new file, writes it
 * under a FileLock and reloads the store. A process-wide memo, guarded by its own mutex, records
 * servers whose file held only the local version.
 */
#include "cloud/pool_file.h"

#include <nettle/sha2.h>

#include <mutex>
#include <set>

#include "base/builtin_texts.h"
#include "base/files.h"
#include "base/gbk_text.h"
#include "cloud/pool_cipher.h"
#include "cloud/update_check.h"
#include "generation/pool_text.h"

namespace qorvel {

std::filesystem::path PoolFilePath(const std::filesystem::path& runDirectory) {
  return runDirectory / BuiltinText(TextRole::PoolFileName);
}

namespace {

// Returns the raw 32-byte digest, the form stored in the header.
std::string Sha256(std::string_view bytes) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::string digest(SHA256_DIGEST_SIZE, '\0');
  sha256_digest(&ctx, SHA256_DIGEST_SIZE, reinterpret_cast<std::uint8_t*>(digest.data()));
  return digest;
}

std::mutex& StaleMemoMutex() {
  static std::mutex m;
  return m;
}

// Server version and address for which the server's file held only the
// local version: not downloaded again in this process.
std::set<std::string>& StaleMemo() {
  // Keys join the address, the server version and the local version, so a change in any of them
  // allows a new download.
  static std::set<std::string> memo;
  return memo;
}

}  // namespace

std::string DescribeRefreshProblem(const RefreshResult& r, const std::string& serverVersion) {
  switch (r.problem) {
    case RefreshProblem::None:
    // Returns no words here, since the caller describes result.fileProblem.
    case RefreshProblem::WriteFailed:
      return {};
    case RefreshProblem::NoServerVersion:
      return "服务器的配置中没有名字库版本";
    case RefreshProblem::DownloadFailed:
      return "名字库下载失败：" + DescribeHttpFailure(r.httpFailure);
    case RefreshProblem::NotAPoolFile:
      return "下载的文件不是完整的名字库（缺少校验或已损坏），本地名字库保持不变";
    case RefreshProblem::VersionMismatch:
      return "服务器上的名字库是 " + Utf8(r.newVersion) + " 版，与配置中的 " + Utf8(serverVersion) +
             " 版不符，本地名字库保持不变";
  }
  return {};
}

std::string DecryptPoolFile(std::string_view bytes, PoolBytesOrigin origin) {
  // Size decides the form: 52 bytes (a 36-byte header plus 16 bytes of data) leaves 4 mod 8, while
  // a file without a header leaves 0.
  if (bytes.size() % 8 == 0) {  // a file without the header
    return origin == PoolBytesOrigin::LocalDisk ? DecryptPoolData(bytes) : std::string();
  }
  if (bytes.size() % 8 != kPoolFileHeaderSize % 8 || bytes.size() < kPoolFileHeaderSize ||
      bytes.substr(0, kPoolFileMagic.size()) != kPoolFileMagic) {
    return {};
  }
  const std::string_view stored = bytes.substr(kPoolFileMagic.size(), SHA256_DIGEST_SIZE);
  const std::string_view data = bytes.substr(kPoolFileHeaderSize);
  // Damage to either the stored digest or the data makes this comparison fail.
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
  // An unreadable or undecryptable file leaves localVersion empty, which never counts as current
  // and so leads to a download.
  if (local) result.localVersion = PoolTextVersion(DecryptPoolFile(*local.content));
  if (config.poolFileVersion.empty()) {
    result.problem = RefreshProblem::NoServerVersion;
    return result;
  }
  if (!result.localVersion.empty() && (result.localVersion == config.poolFileVersion ||
                                       CompareVersions(result.localVersion, config.poolFileVersion) == 0)) {
    result.success = true;
    return result;
  }
  // A server whose file holds only what we have is not asked again for it.
  const std::string memoKey =
      config.poolFileAddress + '\n' + config.poolFileVersion + '\n' + result.localVersion;
  {
    std::lock_guard<std::mutex> lock(StaleMemoMutex());
    // newVersion is set to the local version so the message matches the one the first mismatch
    // gave.
    if (StaleMemo().count(memoKey) != 0) {
      result.problem = RefreshProblem::VersionMismatch;
      result.newVersion = result.localVersion;
      return result;
    }
  }
  if (local.problem.kind == FileProblemKind::Folder || local.problem.kind == FileProblemKind::NotRegular) {
    result.problem = RefreshProblem::WriteFailed;
    result.fileProblem = local.problem;
    return result;
  }
  HttpLimits limits;
  limits.maxBytes = kPoolFileLimit;
  limits.totalTimeout = std::chrono::seconds(120);
  limits.maxRedirects = 0;  // a checked download comes from the address named
  const HttpResult fetched = http.Fetch(config.poolFileAddress, limits);
  if (!fetched.body) {
    result.problem = RefreshProblem::DownloadFailed;
    result.httpFailure = fetched.failure;
    return result;
  }
  const std::optional<std::string>& body = fetched.body;
  // With the Download origin, a body without a header decrypts to empty text and fails as
  // NotAPoolFile.
  result.newVersion = PoolTextVersion(DecryptPoolFile(*body, PoolBytesOrigin::Download));
  if (result.newVersion.empty()) {
    result.problem = RefreshProblem::NotAPoolFile;
    return result;
  }
  if (result.newVersion != config.poolFileVersion &&
      CompareVersions(result.newVersion, config.poolFileVersion) != 0) {
    result.problem = RefreshProblem::VersionMismatch;
    // Example: local 2.1, configuration 2.2 and a server file of 2.1 records the key, so later
    // calls stop at the memo. A server file of 2.3 is not recorded and is fetched again.
    if (result.newVersion == result.localVersion) {
      std::lock_guard<std::mutex> lock(StaleMemoMutex());
      StaleMemo().insert(memoKey);
    }
    return result;
  }
  {
    // The lock covers removing leftovers and the write, and it is released before the reload
    // below.
    FileLock lock(poolFile);
    if (!lock.Held()) {
      result.problem = RefreshProblem::WriteFailed;
      result.fileProblem = {FileProblemKind::Locked, lock.SysError()};
      return result;
    }
    RemoveStaleTemporaries(poolFile);
    // The downloaded bytes are written as they came, header included, so the file passes the same
    // checksum when read back.
    if (!WriteFileAtomically(poolFile, *body, &result.fileProblem)) {
      result.problem = RefreshProblem::WriteFailed;
      return result;
    }
  }
  result.downloaded = true;
  if (onNewVersion) onNewVersion(result.newVersion);
  // The callback hears the new version before the pause, and the reload reads back the file just
  // written.
  pause.Wait(kRetryPause);
  LoadNamePools(poolFile, store);
  result.success = true;
  return result;
}

}  // namespace qorvel
