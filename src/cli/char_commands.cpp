// Commands over the character tables.
#include <nlohmann/json.hpp>
#include <ostream>

#include "base/gbk_text.h"
#include "cli/cli.h"
#include "numerology/char_meaning.h"
#include "numerology/char_tables.h"

namespace qorvel::cli {
namespace {

// The gloss and the hope of a character, or null when the table has none.
nlohmann::ordered_json MeaningJson(std::string_view gbk) {
  // FindCharMeaning gives null for a character the meaning table lacks; the JSON null returned
  // then is what PrintPlain checks with is_object.
  const CharMeaning* meaning = FindCharMeaning(gbk);
  if (!meaning) return nullptr;
  return {{"gloss", Utf8(meaning->gloss)}, {"implied", Utf8(meaning->implied)}};
}

// The facts of one character, every text in UTF-8.
nlohmann::ordered_json CharFacts(std::string_view gbk) {
  // ordered_json keeps these keys in insertion order, so both the --json output and PrintPlain
  // list the facts in exactly this order.
  return {{"text", Utf8(gbk)},
          {"numerologyStrokes", NumerologyStrokes(gbk)},
          {"modernStrokes", ModernStrokes(gbk)},
          {"element", Utf8(CharElement(gbk))},
          {"pinyin", PinyinOfText(gbk)},
          {"traditional", Utf8(TraditionalForm(gbk))},
          {"meaning", MeaningJson(gbk)}};
}

// Prints one "key value" line per fact; strings print raw, and any other value (stroke counts, for
// instance) prints as its JSON text.
void PrintPlain(std::ostream& out, const nlohmann::ordered_json& facts) {
  for (const auto& [key, value] : facts.items()) {
    if (key == "meaning") {
      // "meaning 梓树…；寓意不忘根本", nothing after the key when there is none.
      out << key;
      // A null meaning fails is_object, so only the bare key is printed on that line.
      if (value.is_object()) {
        out << " " << value["gloss"].get<std::string>() << "；寓意" << value["implied"].get<std::string>();
      }
      out << "\n";
      continue;
    }
    out << key << " " << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
  }
}

int RunChar(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "char", error);
  if (args->positional.size() != 1) return BadInput(ctx, "char", "give one text");
  std::string text;
  // ArgToGbk has already printed its message; only the exit code is left to return here.
  if (!ArgToGbk(ctx, "char", "the text", args->positional[0], text)) return kExitBadInput;
  if (text.empty()) return BadInput(ctx, "char", "the text is empty");

  const std::vector<std::string_view> chars = SplitChars(text);
  // A single character prints its facts directly, without the {text, characters} wrapper used for
  // longer texts; text is then that one character.
  if (chars.size() == 1) {
    const auto facts = CharFacts(text);
    if (args->Has("--json")) {
      ctx.out << facts.dump() << "\n";
    } else {
      PrintPlain(ctx.out, facts);
    }
    return kExitOk;
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (std::string_view c : chars) list.push_back(CharFacts(c));
  if (args->Has("--json")) {
    // "text" echoes the UTF-8 argument as given, not its GBK conversion.
    ctx.out << nlohmann::ordered_json{{"text", args->positional[0]}, {"characters", list}}.dump() << "\n";
    return kExitOk;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A blank line separates the blocks of consecutive characters.
    if (i) ctx.out << "\n";
    PrintPlain(ctx.out, list[i]);
  }
  return kExitOk;
}

const Registrar kChar(
    {"char", "TEXT [--json]",
     "the stroke counts, five-element phase, pinyin, traditional form and meaning (gloss and "
     "implied hope) of a character; "
     "for a longer TEXT, of each of its characters (plain: one block per character; "
     "--json: {text, characters: [...]})",
     RunChar});

}  // namespace
}  // namespace qorvel::cli
