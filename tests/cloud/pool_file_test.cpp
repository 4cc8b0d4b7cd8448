/*
 * Tests the downloadable name-pool file end to end. EncryptPoolFile puts a header with a marker
 * and a checksum in front of the encrypted pool text, and DecryptPoolFile checks it.
 * RefreshNamePools compares the configured version with the local file and downloads through a
 * real CurlHttpClient from a LoopbackServer. It checks the downloaded bytes before replacing the
 * file, then reloads the NamePoolStore and reports the new version through a callback. Each
 * PoolFileTest gets its own temporary directory, server and store, plus a NoPause so retries cost
 * no time.
 */
#include "cloud/pool_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <stop_token>
#include <thread>

#include "base/files.h"
#include "base/gbk_text.h"
#include "cloud/pool_cipher.h"
#include "generation/pool_text.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// Builds five small pools in GBK; tag is appended to the first pool so the loaded store shows
// which file it came from.
NamePools SamplePools(const std::string& tag) {
  NamePools pools;
  pools.Get(PoolKind::BoyOneChar) = Gbk("轩|浩") + tag;
  pools.Get(PoolKind::GirlOneChar) = Gbk("婷");
  pools.Get(PoolKind::BoyTwoChar) = Gbk("子轩|浩然");
  pools.Get(PoolKind::GirlTwoChar) = Gbk("欣怡");
  pools.Get(PoolKind::Nickname) = Gbk("宝宝");
  return pools;
}

// Returns a complete pool file for the version; padding appends filler bytes to the nickname pool
// to make the large files used by the kill test.
std::string PoolFileBytes(const std::string& version, std::size_t padding = 0) {
  NamePools pools = SamplePools(version);
  pools.Get(PoolKind::Nickname) += std::string(padding, 'x');
  return EncryptPoolFile(ComposePoolText(version, pools));
}

class NoPause : public Pause {
 public:
  void Wait(std::chrono::milliseconds) override {}
};

class PoolFileTest : public ::testing::Test {
 protected:
  // Points the configuration at a path on the fixture's loopback server and sets the version the
  // server is said to offer.
  CloudConfig Config(const std::string& path, const std::string& version) {
    CloudConfig c;
    c.poolFileAddress = server_.Url(path);
    c.poolFileVersion = version;
    return c;
  }
  // Every refresh shares the fixture's file, client, pause and store. The callback stores the
  // announced version in label_, which stays empty when no new file is taken.
  RefreshResult Refresh(const CloudConfig& config) {
    return RefreshNamePools(config, http_, pause_, file_, store_,
                            [this](const std::string& v) { label_ = v; });
  }

  testing::TempDir dir_{"pools"};
  fs::path file_ = dir_ / "namepool.qnp";
  LoopbackServer server_;
  CurlHttpClient http_;
  NoPause pause_;
  NamePoolStore store_;
  std::string label_;
};

// A newer server version is downloaded, written over the local file and loaded, so the store's
// first pool ends in the new tag.
TEST_F(PoolFileTest, DownloadsANewerFileAndReloadsThePools) {
  ASSERT_TRUE(WriteFileAtomically(file_, PoolFileBytes("2026.1")));
  EXPECT_EQ(LocalPoolVersion(file_), "2026.1");
  server_.server().Get("/pool", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(PoolFileBytes("2026.2"), "application/octet-stream");
  });
  const RefreshResult r = Refresh(Config("/pool", "2026.2"));
  EXPECT_TRUE(r.success);
  EXPECT_TRUE(r.downloaded);
  EXPECT_EQ(r.newVersion, "2026.2");
  EXPECT_EQ(label_, "2026.2");
  EXPECT_EQ(LocalPoolVersion(file_), "2026.2");
  EXPECT_EQ(store_.Snapshot()->Get(PoolKind::BoyOneChar), Gbk("轩|浩") + "2026.2");
}

// Flipping one bit in the marker, the checksum, the first encrypted block or the last byte must
// each make the file unreadable. Since the encrypted part is whole 8-byte blocks, a size of 4
// modulo 8 means the header adds four bytes beyond whole blocks.
TEST(PoolFileChecksum, OneChangedByteAnywhereMakesTheFileUnreadable) {
  const std::string plain = ComposePoolText("2026.5", SamplePools("x"));
  const std::string file = EncryptPoolFile(plain);
  ASSERT_EQ(file.substr(0, 4), "QNPH");
  ASSERT_EQ(file.size() % 8, 4u);
  EXPECT_EQ(DecryptPoolFile(file), plain);
  EXPECT_EQ(DecryptPoolFile(EncryptPoolData(plain)), plain);  // a file without the header
  struct Case {
    const char* where;
    std::size_t at;
  } cases[] = {
      {"marker", 1},
      {"checksum", 10},
      {"first block", kPoolFileHeaderSize},
      {"last byte", file.size() - 1},
  };
  for (const Case& c : cases) {
    std::string damaged = file;
    damaged[c.at] ^= 0x20;
    EXPECT_EQ(DecryptPoolFile(damaged), "") << c.where;
  }
  EXPECT_EQ(DecryptPoolFile(file.substr(0, file.size() - 8)), "");  // a block short
  EXPECT_EQ(DecryptPoolFile(file.substr(0, kPoolFileHeaderSize)), "");
  EXPECT_EQ(DecryptPoolFile(file.substr(4)), "");  // header without its marker
}

// The flipped byte lies near the end, inside a pool, so the version at the start still decrypts.
// Only the checksum can reject this body, and the refresh must report NotAPoolFile and leave the
// old bytes on disk.
TEST_F(PoolFileTest, ADamagedDownloadNeverReplacesTheGoodFile) {
  const std::string good = PoolFileBytes("2026.1");
  ASSERT_TRUE(WriteFileAtomically(file_, good));
  std::string damaged = PoolFileBytes("2026.2");
  damaged[damaged.size() - 3] ^= 0x01;  // the version still decrypts; a pool does not
  ASSERT_EQ(PoolTextVersion(DecryptPoolData(std::string_view(damaged).substr(kPoolFileHeaderSize))),
            "2026.2");
  server_.server().Get("/pool", [damaged](const httplib::Request&, httplib::Response& res) {
    res.set_content(damaged, "application/octet-stream");
  });
  const RefreshResult r = Refresh(Config("/pool", "2026.2"));
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.problem, RefreshProblem::NotAPoolFile);
  EXPECT_EQ(r.localVersion, "2026.1");
  EXPECT_EQ(ReadWholeFile(file_), good);
}

TEST_F(PoolFileTest, AWriteRemovesStaleTemporariesOfKilledRefreshes) {
  // Temporaries named after the pool file with a .tmp- suffix are left by interrupted writes. The
  // one backdated eleven minutes must be removed by the next successful write while the new one is
  // kept, so removal goes by age.
  const fs::path stale = dir_.Write(".namepool.qnp.tmp-AbC123", std::string(1000, 'x'));
  const fs::path fresh = dir_.Write(".namepool.qnp.tmp-DeF456", "x");
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(11));
  server_.server().Get("/pool", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(PoolFileBytes("2026.3"), "application/octet-stream");
  });
  ASSERT_TRUE(Refresh(Config("/pool", "2026.3")).success);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
}

// When the local version equals the configured one, nothing is requested and the callback is never
// called. An empty configured version is a failure, NoServerVersion, reported together with the
// local version.
TEST_F(PoolFileTest, EqualVersionsDownloadNothing) {
  ASSERT_TRUE(WriteFileAtomically(file_, PoolFileBytes("2026.1")));
  int requests = 0;
  server_.server().Get("/pool", [&requests](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(PoolFileBytes("2026.9"), "application/octet-stream");
  });
  const RefreshResult r = Refresh(Config("/pool", "2026.1"));
  EXPECT_TRUE(r.success);
  EXPECT_FALSE(r.downloaded);
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(label_, "");
  const RefreshResult noVersion = Refresh(Config("/pool", ""));  // no server version: failure
  EXPECT_FALSE(noVersion.success);
  EXPECT_EQ(noVersion.problem, RefreshProblem::NoServerVersion);
  EXPECT_EQ(noVersion.localVersion, "2026.1");
}

// Each path fails a different check. /garbage is not encrypted data at all. /odd is 3 bytes short,
// so its size falls from 4 to 1 modulo 8. /truncated is cut to about half, and /missing is a good
// file behind a 404. None of them may change the file.
TEST_F(PoolFileTest, FailedDownloadsKeepTheOldFile) {
  const std::string old = PoolFileBytes("2026.1");
  ASSERT_TRUE(WriteFileAtomically(file_, old));
  const std::string good = PoolFileBytes("2026.2");
  server_.server().Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not a pool file</html>", "text/html");
  });
  server_.server().Get("/odd", [good](const httplib::Request&, httplib::Response& res) {
    res.set_content(good.substr(0, good.size() - 3), "application/octet-stream");
  });
  server_.server().Get("/truncated", [good](const httplib::Request&, httplib::Response& res) {
    res.set_content(good.substr(0, good.size() / 16 * 8), "application/octet-stream");
  });
  server_.server().Get("/missing", [good](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content(good, "application/octet-stream");  // a good body behind an error status
  });
  for (const char* path : {"/garbage", "/odd", "/truncated", "/missing"}) {
    const RefreshResult r = Refresh(Config(path, "2026.2"));
    EXPECT_FALSE(r.success) << path;
    EXPECT_FALSE(r.downloaded) << path;
    EXPECT_EQ(ReadWholeFile(file_).value_or(""), old) << path;
  }
  // Port 1 on loopback has no listener, and the file: address points at the local file itself;
  // neither may count as a download.
  CloudConfig noServer = Config("/pool", "2026.2");
  noServer.poolFileAddress = "http://127.0.0.1:1/pool";
  EXPECT_FALSE(Refresh(noServer).success);
  noServer.poolFileAddress = "file://" + file_.string();
  EXPECT_FALSE(Refresh(noServer).success);
  EXPECT_EQ(ReadWholeFile(file_).value_or(""), old);
}

// The client is tested on its own here. totalTimeout ends a request whose answer takes 1500 ms,
// and maxBytes refuses a 4096-byte body at 1000 but allows it at 5000. A stop token ends a request
// 200 ms in despite a 30-second timeout. Both timed requests must end under 1400 ms, before the
// server would answer.
TEST_F(PoolFileTest, ClientGivesUpOnSilenceOversizeAndStopRequests) {
  server_.server().Get("/silent", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("late", "text/plain");
  });
  server_.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(4096, 'x'), "text/plain");
  });
  HttpLimits limits;
  limits.totalTimeout = std::chrono::milliseconds(300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(http_.Get(server_.Url("/silent"), limits));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
  limits.maxBytes = 1000;
  EXPECT_FALSE(http_.Get(server_.Url("/big"), limits));
  limits.maxBytes = 5000;
  EXPECT_EQ(http_.Get(server_.Url("/big"), limits).value_or(""), std::string(4096, 'x'));

  std::stop_source stop;
  CurlHttpClient stoppable(stop.get_token());
  limits.totalTimeout = std::chrono::seconds(30);
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop.request_stop();
  });
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(stoppable.Get(server_.Url("/silent"), limits));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1400));
  stopper.join();
}

// A headerless file is still read from disk, where the flipped bit goes unnoticed, but bytes of
// origin Download must carry the header. The same bytes served by the server are therefore refused
// as NotAPoolFile, and the checked file stays.
TEST_F(PoolFileTest, AFileWithoutItsChecksumIsReadLocallyButNeverDownloaded) {
  const std::string checked = PoolFileBytes("2026.1");
  ASSERT_TRUE(WriteFileAtomically(file_, checked));
  // The old form: the encrypted bytes alone, one bit flipped inside a pool.
  std::string headerless = std::string(PoolFileBytes("2026.2")).substr(kPoolFileHeaderSize);
  headerless[headerless.size() - 3] ^= 0x01;
  ASSERT_EQ(PoolTextVersion(DecryptPoolFile(headerless)), "2026.2") << "read from the local disk";
  ASSERT_EQ(DecryptPoolFile(headerless, PoolBytesOrigin::Download), "");
  server_.server().Get("/old", [headerless](const httplib::Request&, httplib::Response& res) {
    res.set_content(headerless, "application/octet-stream");
  });
  const RefreshResult r = Refresh(Config("/old", "2026.2"));
  EXPECT_EQ(r.problem, RefreshProblem::NotAPoolFile);
  EXPECT_EQ(ReadWholeFile(file_), checked);
}

// Each path fails in its own way, and the failure is carried as httpFailure alongside
// DownloadFailed. A redirect is refused rather than followed, and a body of kPoolFileLimit plus 8
// bytes is too large. The problem description must contain the text given for that failure.
TEST_F(PoolFileTest, EachFailureIsNamedForWhatItIs) {
  ASSERT_TRUE(WriteFileAtomically(file_, PoolFileBytes("2026.1")));
  server_.server().Get("/error", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
  });
  server_.server().Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(server_.Url("/elsewhere"));
  });
  server_.server().Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(PoolFileBytes("2026.2"), "application/octet-stream");
  });
  server_.server().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(kPoolFileLimit + 8, 'x'), "application/octet-stream");
  });
  const std::pair<const char*, HttpFailure> cases[] = {
      {"/error", HttpFailure::ServerError},
      {"/moved", HttpFailure::RefusedRedirect},
      {"/huge", HttpFailure::TooLarge},
      {"/nothing-here", HttpFailure::NotFound},
  };
  for (const auto& [path, failure] : cases) {
    const RefreshResult r = Refresh(Config(path, "2026.2"));
    EXPECT_EQ(r.problem, RefreshProblem::DownloadFailed) << path;
    EXPECT_EQ(r.httpFailure, failure) << path;
    EXPECT_NE(DescribeRefreshProblem(r, "2026.2").find(DescribeHttpFailure(failure)), std::string::npos);
    EXPECT_EQ(LocalPoolVersion(file_), "2026.1") << path;
  }
}

// The server holds 2026.7 while the configuration names 2099.1.1. Only the first refresh sends a
// request; all three end with VersionMismatch, and none keeps the file or calls the callback.
TEST_F(PoolFileTest, AVersionTheFileAlreadyHasIsNotDownloadedAgain) {
  ASSERT_TRUE(WriteFileAtomically(file_, PoolFileBytes("2026.7")));
  int requests = 0;
  server_.server().Get("/same", [&requests](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(PoolFileBytes("2026.7"), "application/octet-stream");
  });
  // The configuration names a version its file does not hold.
  for (int i = 0; i < 3; ++i) {
    const RefreshResult r = Refresh(Config("/same", "2099.1.1"));
    EXPECT_FALSE(r.success);
    EXPECT_FALSE(r.downloaded);
    EXPECT_EQ(r.problem, RefreshProblem::VersionMismatch);
    EXPECT_NE(DescribeRefreshProblem(r, "2099.1.1").find("2099.1.1"), std::string::npos);
  }
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(label_, "");
  // The same version written another way is the same version.
  const RefreshResult same = Refresh(Config("/same", "2026.07"));
  EXPECT_TRUE(same.success);
  EXPECT_EQ(requests, 1);
}

// With no file, LoadNamePools returns false and leaves the store as it was. A file that exists but
// cannot be read returns true and replaces the store with empty pools, which GivenNamePoolsMissing
// then reports.
TEST_F(PoolFileTest, MissingOrBrokenLocalFiles) {
  EXPECT_EQ(LocalPoolVersion(file_), "");
  store_.Replace(SamplePools("kept"));
  EXPECT_FALSE(LoadNamePools(file_, store_));  // missing: the pools stay
  EXPECT_EQ(store_.Snapshot()->Get(PoolKind::BoyOneChar), Gbk("轩|浩") + "kept");
  ASSERT_TRUE(WriteFileAtomically(file_, "broken"));
  EXPECT_EQ(LocalPoolVersion(file_), "");
  EXPECT_TRUE(LoadNamePools(file_, store_));  // present but unreadable: empty pools
  EXPECT_TRUE(store_.Snapshot()->GivenNamePoolsMissing());
}

TEST_F(PoolFileTest, ARefreshKilledAtAnyMomentLeavesAWholeFile) {
  // 3 << 20 adds 3 MiB of filler so that each write lasts long enough for a kill to land during
  // it.
  const std::string a = PoolFileBytes("A", 3 << 20), b = PoolFileBytes("B", 3 << 20);
  server_.server().Get("/a", [&a](const httplib::Request&, httplib::Response& res) {
    res.set_content(a, "application/octet-stream");
  });
  server_.server().Get("/b", [&b](const httplib::Request&, httplib::Response& res) {
    res.set_content(b, "application/octet-stream");
  });
  ASSERT_TRUE(WriteFileAtomically(file_, a));
  std::mt19937 rng(5);
  for (int round = 0; round < 12; ++round) {
    // The child refreshes forever and is killed with SIGKILL after 20 to about 220 ms, so no
    // cleanup runs. After each kill, the file on disk must read in full as version A or B.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CurlHttpClient http;
      NoPause pause;
      NamePoolStore store;
      for (int i = 0;; ++i) {
        // Even passes fetch B and odd passes fetch A, each with its matching version, so every
        // refresh downloads and rewrites the file.
        CloudConfig c = Config(i % 2 ? "/a" : "/b", i % 2 ? "A" : "B");
        RefreshNamePools(c, http, pause, file_, store);
      }
    }
    ::usleep(20000 + rng() % 200000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string version = LocalPoolVersion(file_);
    ASSERT_TRUE(version == "A" || version == "B") << "round " << round << ": '" << version << "'";
  }
}

}  // namespace
}  // namespace qorvel
