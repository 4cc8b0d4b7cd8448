// The local name-pool file and its refresh from the publisher's server.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/files.h"
#include "cloud/cloud_config.h"
#include "cloud/http_client.h"
#include "generation/name_pools.h"

namespace qorvel {

// The pools the program draws from. A load replaces them as a whole while
// generators may be reading: each reader takes a snapshot that stays valid.
class NamePoolStore {
 public:
  NamePoolStore() : pools_(std::make_shared<const NamePools>()) {}
  std::shared_ptr<const NamePools> Snapshot() const { return pools_.load(); }
  void Replace(NamePools pools) { pools_.store(std::make_shared<const NamePools>(std::move(pools))); }

 private:
  std::atomic<std::shared_ptr<const NamePools>> pools_;
};

// <run directory>/<built-in pool file name>
std::filesystem::path PoolFilePath(const std::filesystem::path& runDirectory);

// A pool file is the encrypted pool text (pool_cipher.h), written with a
// checksum header in front: the 4 bytes "QNPH" and the SHA-256 of the
// encrypted bytes that follow. The header makes the file size 4 more than a
// multiple of 8, so a file with a header is never taken for one without
// (whose size is a multiple of 8), even when the header itself is damaged.
inline constexpr std::string_view kPoolFileMagic = "QNPH";
inline constexpr std::size_t kPoolFileHeaderSize = 4 + 32;

// Where pool-file bytes come from. A file without the checksum header (the
// old form) is read from the local disk only: a download must carry the
// header, so that a damaged one never replaces a checked file.
enum class PoolBytesOrigin { LocalDisk, Download };

// The decrypted text of a pool file's bytes: "" when they do not decrypt,
// fail their checksum, or lack the header where it is required.
std::string DecryptPoolFile(std::string_view bytes, PoolBytesOrigin origin = PoolBytesOrigin::LocalDisk);
// The bytes of a pool file for a pool text (with the checksum header).
std::string EncryptPoolFile(std::string_view plainText);

// The version of the local file: "" when it is missing, cannot be read, does
// not decrypt or fails its checksum.
std::string LocalPoolVersion(const std::filesystem::path& poolFile);

// Reads the local file into the store. A missing file leaves the store as it
// is; a file that does not decrypt gives empty pools. Returns whether the
// file existed.
bool LoadNamePools(const std::filesystem::path& poolFile, NamePoolStore& store);

enum class RefreshProblem {
  None,
  NoServerVersion,  // the configuration names no pool-file version
  DownloadFailed,   // see httpFailure: no answer, a stall, an error status, too large, a redirect
  NotAPoolFile,     // the body lacks the checksum header, does not decrypt, fails it or has no version
  WriteFailed,      // the local file could not be replaced (see fileProblem)
  VersionMismatch,  // the server's file holds another version than its configuration names
};

struct RefreshResult {
  bool success = false;
  bool downloaded = false;   // a new file replaced the local one
  std::string localVersion;  // before the refresh
  std::string newVersion;    // of the downloaded file
  RefreshProblem problem = RefreshProblem::None;
  FileProblem fileProblem;                      // for WriteFailed
  HttpFailure httpFailure = HttpFailure::None;  // for DownloadFailed
};

// The program's words for a refresh that failed (UTF-8; "" on success).
// File problems are described by FileProblem.
std::string DescribeRefreshProblem(const RefreshResult& result, const std::string& serverVersion);

// Brings the local file up to the server's version: nothing to do when the
// versions are equal (3.0 and 3 alike), nor when this process already found
// that the server's file holds only the version the local file has;
// otherwise downloads, checks that the body decrypts,
// passes its checksum and carries a version, replaces the file atomically
// under its lock (a refresh stopped or killed at any moment leaves the old
// file or the new one whole; leftovers of killed writers are removed),
// reports the new version, pauses 600 ms and reloads the pools. A download
// that holds another version than the configuration names replaces nothing
// and fails with VersionMismatch. A folder or
// FIFO standing at the file's place fails the refresh before any download.
RefreshResult RefreshNamePools(const CloudConfig& config, HttpClient& http, Pause& pause,
                               const std::filesystem::path& poolFile, NamePoolStore& store,
                               const std::function<void(const std::string& version)>& onNewVersion = {});

}  // namespace qorvel
