// The plain pool text of the built-in name pools.
#include <nlohmann/json.hpp>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "cli/cli.h"
#include "generation/builtin_pools.h"
#include "generation/pool_text.h"

namespace qorvel::cli {
namespace {

int RunPoolText(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "pool text", error);
  // The output path is the one positional argument and must not be empty.
  if (args->positional.size() != 1 || args->positional[0].empty()) {
    return BadInput(ctx, "pool text", "give the file to write");
  }
  const std::string& out = args->positional[0];
  const NamePools pools = BuiltInNamePools();
  const std::string version = BuiltInPoolVersion();
  // A build without pool data shows an empty version, missing given-name pools or an empty
  // nickname pool; this goes to stderr as a failure of the build, not as bad input.
  if (version.empty() || pools.GivenNamePoolsMissing() || pools.Get(PoolKind::Nickname).empty()) {
    ctx.err << "qorvel-cli pool text: the built-in pools are missing from this build\n";
    return kExitFailure;
  }
  // A failed write returns its exit code before anything is printed to stdout.
  if (const int code = WriteOutFile(ctx, "pool text", out, ComposePoolText(version, pools));
      code != kExitOk) {
    return code;
  }
  nlohmann::json sizes = nlohmann::json::array();
  // One size per pool, in the order of pools.pools, counting the items SplitBarList yields.
  for (const auto& p : pools.pools) sizes.push_back(SplitBarList(p).size());
  if (args->Has("--json")) {
    ctx.out << nlohmann::json{{"file", out}, {"version", Utf8(version)}, {"poolSizes", sizes}}.dump() << "\n";
  } else {
    ctx.out << out << "\tversion " << Utf8(version) << "\tpools " << sizes.dump() << "\n";
  }
  return kExitOk;
}

const Registrar kPoolText({"pool text", "OUT-FILE [--json]",
                           "writes the plain name-pool text (GBK) of the built-in pools to OUT-FILE",
                           RunPoolText});

}  // namespace
}  // namespace qorvel::cli
