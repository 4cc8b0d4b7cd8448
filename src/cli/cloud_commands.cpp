// Commands of the cloud client: the configuration document, the update
// decision, the pool refresh, and the encrypted name-pool file.
#include <nlohmann/json.hpp>

#include "base/bar_list.h"
#include "base/files.h"
#include "base/gbk_text.h"
#include "cli/cli.h"
#include "cloud/cloud_config.h"
#include "cloud/pool_file.h"
#include "cloud/update_check.h"
#include "generation/builtin_pools.h"
#include "generation/pool_text.h"

namespace qorvel::cli {
namespace {

// nlohmann::json keeps keys in a sorted map, so the object and RunCloudFetch's plain output list
// the fields alphabetically, not in this order; each GBK field is converted to UTF-8.
nlohmann::json ConfigJson(const CloudConfig& c) {
  nlohmann::json videos = nlohmann::json::array();
  for (const auto& v : c.videos) videos.push_back(Utf8(v));
  return {{"valid", c.valid},
          {"knowledgeAddress", Utf8(c.knowledgeAddress)},
          {"dreamAddress", Utf8(c.dreamAddress)},
          {"newsAddress", Utf8(c.newsAddress)},
          {"aboutAddress", Utf8(c.aboutAddress)},
          {"latestVersion", Utf8(c.latestVersion)},
          {"alternateVersion", Utf8(c.alternateVersion)},
          {"updateAddress", Utf8(c.updateAddress)},
          {"toolbarText", Utf8(c.toolbarText)},
          {"poolFileAddress", Utf8(c.poolFileAddress)},
          {"poolFileVersion", Utf8(c.poolFileVersion)},
          {"videos", videos}};
}

// Parses the options of a cloud command and fetches the configuration from
// the built-in addresses or from the --address values; false (after the
// message) on bad options.
bool ParseAndFetch(Context& ctx, std::string_view command, ParsedArgs& args, CloudConfig& config) {
  std::string error;
  // --address is a valued option and may repeat, each repeat adding one address.
  auto parsed = ParseArgs(ctx.args, {"--json"}, {"--address"}, error);
  if (!parsed) {
    BadInput(ctx, command, error);
    return false;
  }
  args = std::move(*parsed);
  if (!args.positional.empty()) {
    BadInput(ctx, command, "takes no positional argument");
    return false;
  }
  // Given addresses replace the built-in list entirely rather than adding to it.
  std::vector<std::string> addresses = BuiltinConfigAddresses();
  if (args.Has("--address")) {
    addresses = args.options.at("--address");
    // More than two addresses are refused.
    if (addresses.size() > 2) {
      BadInput(ctx, command, "give at most two addresses");
      return false;
    }
    for (const auto& a : addresses) {
      if (!IsWebAddress(a)) {
        BadInput(ctx, command, "'" + a + "' is not an http or https address");
        return false;
      }
    }
  }
  CurlHttpClient http;
  SleepPause pause;
  // Returns true even when nothing could be fetched; callers must check config.valid themselves.
  config = FetchCloudConfig(http, pause, addresses);
  return true;
}

// Why no configuration document was fetched.
std::string Unreached(const CloudConfig& config) { return DescribeConfigFailure(config); }

// Maps a refresh problem to its message: a failed download also names the pool file's address, a
// failed write describes the local pool file, and None gives an empty text.
std::string RefreshProblemText(const RefreshResult& r, const CloudConfig& config,
                               const std::filesystem::path& poolFile) {
  switch (r.problem) {
    case RefreshProblem::None:
      return {};
    case RefreshProblem::NoServerVersion:
    case RefreshProblem::NotAPoolFile:
    case RefreshProblem::VersionMismatch:
      return DescribeRefreshProblem(r, config.poolFileVersion);
    case RefreshProblem::DownloadFailed:
      return DescribeRefreshProblem(r, config.poolFileVersion) + " (" + Utf8(config.poolFileAddress) + ")";
    case RefreshProblem::WriteFailed:
      return r.fileProblem.Describe(poolFile);
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

int RunCloudFetch(Context& ctx) {
  ParsedArgs parsed;
  CloudConfig config;
  if (!ParseAndFetch(ctx, "cloud fetch", parsed, config)) return kExitBadInput;
  const nlohmann::json j = ConfigJson(config);
  if (parsed.Has("--json")) {
    ctx.out << j.dump() << "\n";
  } else {
    // Plain output is tab-separated "key value" lines in the object's alphabetical key order, with
    // each video on its own "video" line and valid printed as true or false.
    for (const auto& [key, value] : j.items()) {
      if (key == "videos") {
        for (const auto& v : value) ctx.out << "video\t" << v.get<std::string>() << "\n";
      } else {
        ctx.out << key << "\t" << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
      }
    }
  }
  // The fetched values are printed even when the fetch failed; only after that does the command
  // report the reason and exit 1.
  if (!config.valid) return Failure(ctx, "cloud fetch", Unreached(config));
  return kExitOk;
}

int RunCloudCheck(Context& ctx) {
  ParsedArgs parsed;
  CloudConfig config;
  if (!ParseAndFetch(ctx, "cloud check", parsed, config)) return kExitBadInput;
  // Without a configuration document there is no version to compare, so the check fails before
  // deciding.
  if (!config.valid) return Failure(ctx, "cloud check", Unreached(config));
  const UpdateDecision d = DecideUpdate(config);
  if (parsed.Has("--json")) {
    ctx.out << nlohmann::json{{"newer", d.newer},
                              {"current", Utf8(d.currentVersion)},
                              {"latestVersion", Utf8(d.latestVersion)},
                              {"alternateVersion", Utf8(d.alternateVersion)}}
                   .dump()
            << "\n";
  } else if (d.newer) {
    ctx.out << "newer\t" << Utf8(d.latestVersion) << " (this is " << Utf8(d.currentVersion) << ")\n";
  } else {
    ctx.out << "current\t" << Utf8(d.currentVersion) << "\n";
  }
  return kExitOk;
}

int RunCloudRefresh(Context& ctx) {
  ParsedArgs parsed;
  CloudConfig config;
  if (!ParseAndFetch(ctx, "cloud refresh", parsed, config)) return kExitBadInput;
  if (!config.valid) return Failure(ctx, "cloud refresh", Unreached(config));
  CurlHttpClient http;
  SleepPause pause;
  NamePoolStore store;
  // The existing pool file of the run directory is loaded first so the store holds the local pools
  // and version before the refresh may replace them.
  const auto poolFile = PoolFilePath(RunDirectory());
  LoadNamePools(poolFile, store);
  const RefreshResult r = RefreshNamePools(config, http, pause, poolFile, store);
  // Pool sizes are counted from the store after the refresh, as the number of bar-separated
  // entries in each pool.
  const auto pools = store.Snapshot();
  nlohmann::json sizes = nlohmann::json::array();
  for (const auto& p : pools->pools) sizes.push_back(SplitBarList(p).size());
  // The version shown as local is the newly downloaded one when a download happened, else the
  // version already on disk.
  const std::string current = r.downloaded ? r.newVersion : r.localVersion;
  if (parsed.Has("--json")) {
    ctx.out << nlohmann::json{{"success", r.success},
                              {"downloaded", r.downloaded},
                              {"serverVersion", Utf8(config.poolFileVersion)},
                              {"localVersion", Utf8(current)},
                              {"poolSizes", sizes},
                              {"file", poolFile.string()}}
                   .dump()
            << "\n";
  } else {
    ctx.out << (r.success ? "success" : "failure") << "\tserver " << Utf8(config.poolFileVersion)
            << "\tlocal " << Utf8(current) << (r.downloaded ? "\t(downloaded)" : "") << "\npools\t"
            << sizes.dump() << "\n";
  }
  // The result is printed even when the refresh failed; the problem text and exit 1 follow it.
  if (!r.success) return Failure(ctx, "cloud refresh", RefreshProblemText(r, config, poolFile));
  return kExitOk;
}

// Reads the pool sources of a folder: the five files the built-in pools
// are made of (boys_one.txt ... nicknames.txt), in their format.
bool ReadPoolSources(Context& ctx, const std::filesystem::path& dir, NamePools& pools) {
  // Walks PoolKind values 0 to 4, reading the source file each kind names.
  for (int k = 0; k < 5; ++k) {
    const PoolKind kind = static_cast<PoolKind>(k);
    const auto path = dir / PoolFileName(kind);
    std::string content;
    // Any missing or unreadable source stops the whole build with exit 2.
    if (!ReadArgFile(ctx, "pool build", path.string(), content)) return false;
    int badLine = 0;
    // On failure ParsePoolLines sets badLine to the offending line, which the message reports as
    // "path:line".
    const auto names = ParsePoolLines(content, badLine);
    if (!names) {
      BadInput(ctx, "pool build",
               path.string() + ":" + std::to_string(badLine) + ": not a name GBK can hold");
      return false;
    }
    // The parsed names are stored joined as one bar-separated list per pool.
    pools.Get(kind) = JoinBarList(*names);
  }
  return true;
}

int RunPoolBuild(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {}, {"--version"}, error);
  if (!args) return BadInput(ctx, "pool build", error);
  // Both positionals and --version are required.
  if (args->positional.size() != 2 || !args->Has("--version")) {
    return BadInput(ctx, "pool build", "give SOURCE-DIR, OUT-FILE and --version V");
  }
  std::string version;
  // Value is known to hold a value since Has was checked; with repeats the last --version counts.
  if (!ArgToGbk(ctx, "pool build", "the version", *args->Value("--version"), version)) return kExitBadInput;
  // A version that is blank after trimming, or that holds '[' or ']', is refused.
  if (TrimBlanks(version).empty() || version.find_first_of("[]") != std::string::npos) {
    return BadInput(ctx, "pool build", "the version must be a text without brackets");
  }
  NamePools pools;
  if (!ReadPoolSources(ctx, args->positional[0], pools)) return kExitBadInput;
  // Composes the plain pool text, encrypts it and writes it atomically; WriteOutFile picks the
  // exit code.
  return WriteOutFile(ctx, "pool build", args->positional[1],
                      EncryptPoolFile(ComposePoolText(version, pools)));
}

// Reads and decrypts a pool file named by the one positional argument.
bool ReadPoolFile(Context& ctx, std::string_view command, std::string& plain, bool& json) {
  // Prints the message as bad input and yields false, so each check below fails in one line.
  auto fail = [&](const std::string& message) {
    BadInput(ctx, command, message);
    return false;
  };
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return fail(error);
  if (args->positional.size() != 1) return fail("give the pool file");
  std::string bytes;
  if (!ReadArgFile(ctx, command, args->positional[0], bytes)) return false;
  // An empty decryption result is the sign that the bytes did not decrypt or failed the checksum.
  plain = DecryptPoolFile(bytes);
  if (plain.empty()) return fail("the file does not decrypt to a name-pool text (or fails its checksum)");
  // json is set only after everything else succeeded.
  json = args->Has("--json");
  return true;
}

int RunPoolDecrypt(Context& ctx) {
  std::string plain;
  bool json = false;
  if (!ReadPoolFile(ctx, "pool decrypt", plain, json)) return kExitBadInput;
  // The decrypted text is GBK and is converted to UTF-8 for output; plain output prints it as is,
  // with no newline added.
  auto utf8 = GbkToUtf8(plain);
  if (!utf8) return BadInput(ctx, "pool decrypt", "the decrypted text is not GBK");
  if (json) {
    ctx.out << nlohmann::json{{"text", *utf8.text}}.dump() << "\n";
  } else {
    ctx.out << *utf8.text;
  }
  return kExitOk;
}

int RunPoolVersion(Context& ctx) {
  std::string plain;
  bool json = false;
  if (!ReadPoolFile(ctx, "pool version", plain, json)) return kExitBadInput;
  // The version is read from the decrypted text, then converted to UTF-8.
  const std::string version = Utf8(PoolTextVersion(plain));
  if (json) {
    ctx.out << nlohmann::json{{"version", version}}.dump() << "\n";
  } else {
    ctx.out << version << "\n";
  }
  return kExitOk;
}

const Registrar kCloudFetch({"cloud fetch", "[--address URL]... [--json]",
                             "the configuration document's values, from the built-in addresses or --address",
                             RunCloudFetch});
const Registrar kCloudCheck({"cloud check", "[--address URL]... [--json]",
                             "whether the publisher names a newer version (starts nothing)", RunCloudCheck});
const Registrar kCloudRefresh({"cloud refresh", "[--address URL]... [--json]",
                               "brings the run directory's name-pool file up to the publisher's version",
                               RunCloudRefresh});
const Registrar kPoolBuild(
    {"pool build", "SOURCE-DIR OUT-FILE --version V",
     "encrypts the pools of SOURCE-DIR (boys_one.txt ... nicknames.txt) into a pool file", RunPoolBuild});
const Registrar kPoolDecrypt({"pool decrypt", "FILE [--json]", "prints the plain text of a pool file",
                              RunPoolDecrypt});
const Registrar kPoolVersion({"pool version", "FILE [--json]", "prints the version of a pool file",
                              RunPoolVersion});

}  // namespace
}  // namespace qorvel::cli
