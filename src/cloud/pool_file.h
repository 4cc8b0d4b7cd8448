// The local name-pool file and its refresh from the publisher's server.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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

// The decrypted text of a pool file's bytes ("" when they do not decrypt).
std::string DecryptPoolFile(std::string_view bytes);
// The encrypted bytes of a pool text.
std::string EncryptPoolFile(std::string_view plainText);

// The version of the local file: "" when it is missing or does not decrypt.
std::string LocalPoolVersion(const std::filesystem::path& poolFile);

// Reads the local file into the store. A missing file leaves the store as it
// is; a file that does not decrypt gives empty pools. Returns whether the
// file existed.
bool LoadNamePools(const std::filesystem::path& poolFile, NamePoolStore& store);

struct RefreshResult {
  bool success = false;
  bool downloaded = false;   // a new file replaced the local one
  std::string localVersion;  // before the refresh
  std::string newVersion;    // of the downloaded file
};

// Brings the local file up to the server's version: nothing to do when the
// versions are equal; otherwise downloads, checks that the body decrypts and
// carries a version, replaces the file atomically (a refresh stopped or
// killed at any moment leaves the old file or the new one whole), reports
// the new version, pauses 600 ms and reloads the pools.
RefreshResult RefreshNamePools(const CloudConfig& config, HttpClient& http, Pause& pause,
                               const std::filesystem::path& poolFile, NamePoolStore& store,
                               const std::function<void(const std::string& version)>& onNewVersion = {});

}  // namespace qorvel
