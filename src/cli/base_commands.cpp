// Commands over the text layer.
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "base/gbk_text.h"
#include "base/tag_value.h"
#include "cli/cli.h"

namespace qorvel::cli {
namespace {

// Reads the GBK text from FILE or from all of standard input. It finds the tag's value with
// TagValue and prints it as UTF-8 on one line, or as a JSON object with --json.
int RunTag(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "tag", error);
  if (args->positional.empty() || args->positional.size() > 2) {
    return BadInput(ctx, "tag", "give the tag and, optionally, the file to read");
  }
  std::string tag;
  // The tag is converted to GBK so that it is compared in the same encoding as the text.
  if (!ArgToGbk(ctx, "tag", "the tag", args->positional[0], tag)) return kExitBadInput;
  std::string text;
  if (args->positional.size() == 2) {
    if (!ReadArgFile(ctx, "tag", args->positional[1], text)) return kExitBadInput;
  } else {
    text.assign(std::istreambuf_iterator<char>(ctx.in), std::istreambuf_iterator<char>());
  }
  // The value is converted to UTF-8 before output; text that is not valid GBK is refused as bad
  // input with the converter's message.
  auto value = GbkToUtf8(TagValue(text, tag));
  if (!value) return BadInput(ctx, "tag", "the value is not GBK text (" + value.error + ")");
  if (args->Has("--json")) {
    // The JSON echoes the tag as it was typed, not its GBK form.
    ctx.out << nlohmann::json{{"tag", args->positional[0]}, {"value", *value.text}}.dump() << "\n";
  } else {
    ctx.out << *value.text << "\n";
  }
  return kExitOk;
}

// The command's name, usage, description and handler are passed to the Registrar.
const Registrar kTag({"tag", "TAG [FILE] [--json]",
                      "the value of TAG[value] in a GBK tag-bracket text read from FILE or standard input",
                      RunTag});

}  // namespace
}  // namespace qorvel::cli
