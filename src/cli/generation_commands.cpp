// Commands of the name generation: names, nicknames and names from a poem.
#include <nlohmann/json.hpp>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "base/random.h"
#include "cli/cli.h"
#include "cloud/pool_file.h"
#include "generation/name_generator.h"
#include "generation/name_rows.h"
#include "generation/name_source.h"
#include "generation/poem_names.h"
#include "generation/poems.h"
#include "generation/pool_text.h"
#include "numerology/char_meaning.h"
#include "numerology/phases.h"
#include "numerology/tone_pattern.h"

namespace qorvel::cli {
namespace {

// What a pool holds, as the messages name it.
std::string_view PoolDescription(PoolKind kind) {
  // Maps each pool kind to the wording used in error messages; a kind outside these five cases
  // falls through to an empty view.
  switch (kind) {
    case PoolKind::BoyOneChar:
      return "boys' one-character given names";
    case PoolKind::GirlOneChar:
      return "girls' one-character given names";
    case PoolKind::BoyTwoChar:
      return "boys' two-character given names";
    case PoolKind::GirlTwoChar:
      return "girls' two-character given names";
    case PoolKind::Nickname:
      return "nicknames";
  }
  return {};
}

// Scans the items SplitBarList yields and stops at the first one that is not blank after trimming,
// so a pool made only of separators or spaces counts as holding no name.
bool HoldsAName(std::string_view pool) {
  for (std::string_view item : SplitBarList(pool)) {
    if (!TrimBlanks(item).empty()) return true;
  }
  return false;
}

// Reads a POOLS file (an encrypted name-pool file or the plain pool text)
// whose pool `needed` must hold at least one name.
bool LoadPools(Context& ctx, std::string_view command, const ParsedArgs& args, PoolKind needed,
               NamePools& pools) {
  // --pools is required; without it the command fails before any file is read.
  const auto path = args.Value("--pools");
  if (!path) {
    BadInput(ctx, command, "give --pools FILE (a name-pool file or its plain text)");
    return false;
  }
  std::string bytes;
  if (!ReadArgFile(ctx, command, *path, bytes)) return false;
  // The bytes are first tried as an encrypted pool file; when the decrypted text carries no
  // version, the raw bytes are taken as plain pool text instead, and the file is rejected only if
  // that has no version either.
  std::string text = DecryptPoolFile(bytes);
  if (PoolTextVersion(text).empty()) text = std::move(bytes);  // not encrypted: the plain text itself
  if (PoolTextVersion(text).empty()) {
    BadInput(ctx, command, *path + " is neither a name-pool file nor a pool text");
    return false;
  }
  // Only the pool the command will draw from is checked; other pools in the file may be missing or
  // empty without error.
  pools = ParsePoolText(text);
  if (!HoldsAName(pools.Get(needed))) {
    BadInput(ctx, command,
             *path + " has no " + std::string(PoolDescription(needed)) + " (the pool " +
                 Utf8(PoolTag(needed)) + "[...] is missing or empty)");
    return false;
  }
  return true;
}

// The surname, sex and length options shared by generate and poem-names.
struct Person {
  // Held in GBK, as converted by ArgToGbk.
  std::string surname;
  SexCode sex = SexCode::Boy;
  NameLengthCode length = NameLengthCode::TwoChars;
};

bool ReadPerson(Context& ctx, std::string_view command, const ParsedArgs& args, Person& p) {
  // All three options are required together; the message names all of them whichever one is
  // missing.
  const auto surname = args.Value("--surname"), sex = args.Value("--sex"), length = args.Value("--length");
  if (!surname || !sex || !length) {
    BadInput(ctx, command, "give --surname S, --sex 1|2 and --length 1|2");
    return false;
  }
  if (!ArgToGbk(ctx, command, "the surname", *surname, p.surname)) return false;
  // The byte limit of 4 fits two double-byte GBK characters; a blank surname is rejected before
  // the stroke lookup.
  if (TrimBlanks(p.surname).empty() || p.surname.size() > 4) {
    BadInput(ctx, command, "the surname must be one or two characters");
    return false;
  }
  if (!ArgHasStrokeData(ctx, command, "surname", p.surname)) return false;
  // Both values are range-checked to 1..2 before the casts below, so the enums only ever receive 1
  // or 2.
  long long s = 0, l = 0;
  if (!ArgToInt(ctx, command, "--sex", *sex, 1, 2, s) ||
      !ArgToInt(ctx, command, "--length", *length, 1, 2, l)) {
    return false;
  }
  p.sex = static_cast<SexCode>(s);
  p.length = static_cast<NameLengthCode>(l);
  return true;
}

bool ReadLimit(Context& ctx, std::string_view command, const ParsedArgs& args, int fallback, int& limit) {
  // The fallback stands unless --limit is given, and then the value must parse within 1..100000;
  // on a parse failure limit keeps the fallback and false is returned.
  limit = fallback;
  if (const auto text = args.Value("--limit")) {
    long long v = 0;
    if (!ArgToInt(ctx, command, "--limit", *text, 1, 100000, v)) return false;
    limit = static_cast<int>(v);
  }
  return true;
}

// A source as JSON: its verse, title and poet, or null.
nlohmann::json SourceJson(const std::optional<NameSource>& source) {
  // Emitted as JSON null so every name keeps its slot in the parallel source array.
  if (!source) return nullptr;
  return {{"verse", Utf8(source->verse)}, {"title", Utf8(source->title)}, {"poet", Utf8(source->poet)}};
}

int RunGenerate(Context& ctx) {
  std::string error;
  auto args =
      ParseArgs(ctx.args, {"--json", "--high-score", "--varied-tones"},
                {"--pools", "--surname", "--sex", "--length", "--stroke-min", "--stroke-max", "--pinyin2",
                 "--pinyin3", "--elements2", "--elements3", "--fixed2", "--fixed3", "--limit"},
                error);
  // The first list holds flags, the second the options that take a value.
  if (!args) return BadInput(ctx, "generate", error);
  if (!args->positional.empty()) return BadInput(ctx, "generate", "takes no positional argument");
  Person person;
  NamePools pools;
  GenerationRequest request;
  // ReadPerson runs first, so a missing surname is reported before a bad --limit.
  if (!ReadPerson(ctx, "generate", *args, person) ||
      !ReadLimit(ctx, "generate", *args, GenerationLimit(), request.limit)) {
    return kExitBadInput;
  }
  NameFilter& filter = request.filter;
  // Each stroke bound is optional and, when given, must lie in 0..99; a bound not given leaves the
  // filter field at its default.
  for (const auto& [option, field] :
       {std::pair{"--stroke-min", &filter.strokeMin}, {"--stroke-max", &filter.strokeMax}}) {
    if (const auto v = args->Value(option)) {
      long long n = 0;
      if (!ArgToInt(ctx, "generate", option, *v, 0, 99, n)) return kExitBadInput;
      *field = static_cast<int>(n);
    }
  }
  // Pairs each text option with the filter field it fills after conversion to GBK; options not
  // given leave their fields untouched.
  const std::pair<const char*, std::string*> texts[] = {
      {"--pinyin2", &filter.pinyin2},     {"--pinyin3", &filter.pinyin3}, {"--elements2", &filter.elements2},
      {"--elements3", &filter.elements3}, {"--fixed2", &filter.fixed2},   {"--fixed3", &filter.fixed3}};
  for (const auto& [option, field] : texts) {
    if (const auto v = args->Value(option)) {
      if (!ArgToGbk(ctx, "generate", option, *v, *field)) return kExitBadInput;
    }
  }
  // Pinyin filters are compared in lowercase, so --pinyin2 HAO and --pinyin2 hao select the same
  // names.
  filter.pinyin2 = AsciiLower(filter.pinyin2);
  filter.pinyin3 = AsciiLower(filter.pinyin3);
  // Every character of both phase filters must name one of the five phases; a single unknown
  // character rejects the whole command, e.g. "金x" fails on the x.
  for (const std::string* phases : {&filter.elements2, &filter.elements3}) {
    for (std::string_view c : SplitChars(*phases)) {
      if (PhaseFromName(c) == Phase::kNone)
        return BadInput(ctx, "generate", "phases are written with 金 木 水 火 土");
    }
  }
  // The pools are loaded only after every option has been checked, so bad options are reported
  // without reading the file; the pool needed follows from the sex and the length.
  if (!LoadPools(ctx, "generate", *args, GivenNamePool(person.sex, person.length), pools))
    return kExitBadInput;
  request.surname = person.surname;
  request.sex = person.sex;
  request.length = person.length;
  request.highScore = args->Has("--high-score");
  request.variedTones = args->Has("--varied-tones");
  // A fresh seed each run, so repeated calls can propose different names.
  request.seed = FreshSeed();
  NullProgress progress;
  // The five arrays run in parallel: index i of each describes the i-th generated name.
  nlohmann::json names = nlohmann::json::array(), given = nlohmann::json::array(),
                 tones = nlohmann::json::array(), sources = nlohmann::json::array(),
                 meanings = nlohmann::json::array();
  const std::vector<std::string> generated = GenerateNames(request, pools, progress);
  const bool json = args->Has("--json");
  for (const std::string& g : generated) {
    // The full name joins surname and given name in GBK before the conversion to UTF-8.
    names.push_back(Utf8(person.surname + g));
    given.push_back(Utf8(g));
    // Plain output prints only the full names, so the tone, source and meaning lookups run only
    // with --json.
    if (!json) continue;
    tones.push_back(ToneDigits(NameTonePattern(person.surname, g)));
    sources.push_back(SourceJson(FindNameSource(g)));
    meanings.push_back(Utf8(NameMeaning(g)));
  }
  if (json) {
    ctx.out << nlohmann::json{{"names", names},
                              {"given", given},
                              {"tones", tones},
                              {"source", sources},
                              {"meaning", meanings}}
                   .dump()
            << "\n";
  } else {
    // One full name per line, in the order the generator returned them.
    for (const auto& n : names) ctx.out << n.get<std::string>() << "\n";
  }
  return kExitOk;
}

int RunNicknames(Context& ctx) {
  std::string error;
  // --kind is required; --limit falls back to NicknameLimit().
  auto args = ParseArgs(ctx.args, {"--json"}, {"--pools", "--kind", "--limit"}, error);
  if (!args) return BadInput(ctx, "nicknames", error);
  if (!args->positional.empty()) return BadInput(ctx, "nicknames", "takes no positional argument");
  long long kind = 0;
  // Presence is checked first, so the Value dereferenced on the next line is present.
  if (!args->Has("--kind")) return BadInput(ctx, "nicknames", "give --kind 0|1|2|3");
  // Kinds 0..3 follow the legend in the registration below: all, AA, 小A, A儿.
  if (!ArgToInt(ctx, "nicknames", "--kind", *args->Value("--kind"), 0, 3, kind)) return kExitBadInput;
  int limit = 0;
  NamePools pools;
  if (!ReadLimit(ctx, "nicknames", *args, NicknameLimit(), limit) ||
      !LoadPools(ctx, "nicknames", *args, PoolKind::Nickname, pools)) {
    return kExitBadInput;
  }
  NullProgress progress;
  // The selected nicknames become report rows; column 0 is not read here, columns 1 to 4 give
  // nickname, pinyin, strokes and meaning.
  const ReportList list = NicknameList(SelectNicknames(
      pools.Get(PoolKind::Nickname), static_cast<NicknameKind>(kind), limit, FreshSeed(), progress));
  nlohmann::json rows = nlohmann::json::array();
  // Nickname and meaning are GBK and converted; pinyin and strokes are passed through unchanged.
  for (const auto& r : list.rows) {
    rows.push_back({{"nickname", Utf8(r[1])}, {"pinyin", r[2]}, {"strokes", r[3]}, {"meaning", Utf8(r[4])}});
  }
  if (args->Has("--json")) {
    ctx.out << nlohmann::json{{"nicknames", rows}}.dump() << "\n";
  } else {
    // Plain output prints the same four fields tab-separated, one nickname per line.
    for (const auto& r : rows) {
      ctx.out << r["nickname"].get<std::string>() << "\t" << r["pinyin"].get<std::string>() << "\t"
              << r["strokes"].get<std::string>() << "\t" << r["meaning"].get<std::string>() << "\n";
    }
  }
  return kExitOk;
}

int RunPoemNames(Context& ctx) {
  std::string error;
  // --chars carries the poem characters to build names from; --precise and --sort are flags.
  auto args = ParseArgs(ctx.args, {"--json", "--precise", "--sort"},
                        {"--pools", "--surname", "--sex", "--length", "--chars"}, error);
  if (!args) return BadInput(ctx, "poem-names", error);
  if (!args->positional.empty()) return BadInput(ctx, "poem-names", "takes no positional argument");
  Person person;
  NamePools pools;
  if (!ReadPerson(ctx, "poem-names", *args, person)) return kExitBadInput;
  std::string chars;
  // --chars is checked only after the person options pass, and its presence is tested before its
  // value is dereferenced.
  if (!args->Has("--chars")) return BadInput(ctx, "poem-names", "give --chars TEXT");
  if (!ArgToGbk(ctx, "poem-names", "--chars", *args->Value("--chars"), chars)) return kExitBadInput;
  // Input that yields no character choices is rejected before the pool file is read.
  const std::vector<std::string> chosen = PoemCharacterChoices(chars);
  if (chosen.empty()) return BadInput(ctx, "poem-names", "--chars holds no character");
  const PoolKind needed = GivenNamePool(person.sex, person.length);
  if (!LoadPools(ctx, "poem-names", *args, needed, pools)) return kExitBadInput;
  PoemNamesRequest request;
  request.surname = person.surname;
  request.sex = person.sex;
  request.length = person.length;
  request.chosen = chosen;
  request.precise = args->Has("--precise");
  request.seed = FreshSeed();
  // sortByScore becomes a callable returning true only with --sort; otherwise the request keeps
  // its default.
  if (args->Has("--sort")) request.sortByScore = [] { return true; };
  NullProgress progress;
  const ReportList list = PoemNames(request, pools, progress);
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& r : list.rows) {
    // Each report row has six columns: number, name, pinyin, elements, grids and score; only the
    // JSON output parses the score column to an integer.
    rows.push_back({{"number", r[0]},
                    {"name", Utf8(r[1])},
                    {"pinyin", r[2]},
                    {"elements", Utf8(r[3])},
                    {"grids", r[4]},
                    {"score", std::stoi(r[5])}});
  }
  if (args->Has("--json")) {
    ctx.out << nlohmann::json{{"rows", rows}}.dump() << "\n";
  } else {
    // Plain output prints the raw report columns, converting only the name and the elements from
    // GBK.
    for (const auto& r : list.rows) {
      ctx.out << r[0] << "\t" << Utf8(r[1]) << "\t" << r[2] << "\t" << Utf8(r[3]) << "\t" << r[4] << "\t"
              << r[5] << "\n";
    }
  }
  return kExitOk;
}

int RunSource(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "source", error);
  // Exactly one positional argument: the given name, without a surname.
  if (args->positional.size() != 1) return BadInput(ctx, "source", "give one given name");
  std::string given;
  if (!ArgToGbk(ctx, "source", "the given name", args->positional[0], given)) return kExitBadInput;
  // Every check uses the trimmed name; the last test requires each character to take two bytes,
  // e.g. one GBK character gives one character of two bytes and passes, while ASCII letters fail.
  const std::size_t chars = CharCount(TrimBlanks(given));
  if (chars < 1 || chars > 2 || SplitChars(TrimBlanks(given)).size() * 2 != TrimBlanks(given).size())
    return BadInput(ctx, "source", "the given name must be one or two Chinese characters");
  const std::optional<NameSource> source = FindNameSource(given);
  // In JSON the object is printed whether or not a source was found, with source null when none
  // was.
  if (args->Has("--json")) {
    ctx.out << nlohmann::json{{"given", Utf8(TrimBlanks(given))}, {"source", SourceJson(source)}}.dump()
            << "\n";
  } else if (source) {
    ctx.out << Utf8(source->verse) << "\t" << Utf8(source->title) << "\t" << Utf8(source->poet) << "\n";
  } else {
    // Finding no verse is not an error: the command still exits with kExitOk.
    ctx.out << "no verse of the poem corpus holds " << Utf8(TrimBlanks(given)) << "\n";
  }
  return kExitOk;
}

// Each Registrar pairs the command name with its usage line, its summary and the function that
// runs it; the usage text should match the options each ParseArgs call accepts.
const Registrar kGenerate(
    {"generate",
     "--pools POOLS --surname S --sex 1|2 --length 1|2 [--stroke-min N] [--stroke-max N] "
     "[--pinyin2 P] [--pinyin3 P] [--elements2 PHASES] [--elements3 PHASES] [--fixed2 C] "
     "[--fixed3 C] [--high-score] [--varied-tones] [--limit N] [--json]",
     "proposes names from the pools (length 1: a one-character given name)", RunGenerate});
const Registrar kNicknames(
    {"nicknames", "--pools POOLS --kind 0|1|2|3 [--limit N] [--json]",
     "nicknames of a kind (0 all, 1 AA, 2 小A, 3 A儿) with pinyin, strokes and meaning", RunNicknames});
const Registrar kPoemNames(
    {"poem-names",
     "--pools POOLS --surname S --sex 1|2 --length 1|2 --chars TEXT [--precise] [--sort] [--json]",
     "names from the pools that use the chosen characters of a poem", RunPoemNames});
const Registrar kSource({"source", "GIVEN [--json]",
                         "the verse of the poem corpus a given name comes from, with title and poet",
                         RunSource});

}  // namespace
}  // namespace qorvel::cli
