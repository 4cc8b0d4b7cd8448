// The measurement of the sound check over the built-in pools: for the most
// common surnames, how many names of each pool the check hears, and whether
// the generator proposes any of them.
#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "base/bar_list.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "cli/cli.h"
#include "generation/builtin_pools.h"
#include "generation/generation_progress.h"
#include "generation/name_generator.h"
#include "numerology/sound_check.h"

namespace qorvel::cli {
namespace {

// How many surnames from the front of the common-surname list are checked when --surnames is not
// given; clipped to the list's length where it is used.
constexpr long long kDefaultSurnames = 100;
// The most of a pool the check should remove for any one surname.
constexpr double kShareLimit = 0.05;

// Each kind of heard word maps to the label used in the output and in byKind; the five person
// kinds share "person", and a value outside the cases gives "other".
const char* KindName(SoundKind kind) {
  switch (kind) {
    case SoundKind::Vulgar:
      return "vulgar";
    case SoundKind::Insult:
      return "insult";
    case SoundKind::Unlucky:
      return "unlucky";
    case SoundKind::Mocking:
      return "mocking";
    case SoundKind::Joke:
      return "joke";
    case SoundKind::Phrase:
      return "phrase";
    case SoundKind::Place:
      return "place";
    case SoundKind::Word:
      return "word";
    case SoundKind::Repeat:
      return "repeat";
    case SoundKind::Leader:
    case SoundKind::Traitor:
    case SoundKind::Fallen:
    case SoundKind::Criminal:
    case SoundKind::Banned:
      return "person";
  }
  return "other";
}

std::vector<std::string> CommonSurnames() {
  std::vector<std::string> out;
  // Lines keep the file's order; a line that cannot be converted to GBK, or is blank after
  // trimming, is skipped.
  ForEachDataLine(EmbeddedFile("numerology/common_surnames.txt"), [&out](std::string_view utf8, int) {
    if (auto line = Utf8ToGbk(utf8); line && !TrimBlanks(*line.text).empty()) {
      out.emplace_back(TrimBlanks(*line.text));
    }
  });
  return out;
}

struct PoolFigures {
  // Label printed in both output forms.
  const char* name = "";
  PoolKind kind = PoolKind::BoyOneChar;
  SexCode sex = SexCode::Boy;
  NameLengthCode length = NameLengthCode::OneChar;
  // Item count of the pool.
  std::size_t names = 0;
  long long narrowRemoved = 0;  // summed over the surnames
  // Names the full check hears, summed over the surnames.
  long long removed = 0;
  long long hitsBefore = 0;  // names the narrow check lets through that the full check hears
  long long hitsAfter = 0;   // names the generator proposes that the full check hears
  // The highest removed-to-pool ratio seen for one surname; largestSurname holds that surname.
  double largestShare = 0;
  std::string largestSurname;
  std::vector<std::string> overLimit;  // surnames that lose more than kShareLimit of the pool
  // Counts of full-check hits by kind label; std::map keeps the labels in alphabetical order in
  // the output.
  std::map<std::string, long long> byKind;
};

int RunSoundStats(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json", "--list"}, {"--surnames", "--surname"}, error);
  if (!args) return BadInput(ctx, "sound stats", error);
  if (!args->positional.empty()) return BadInput(ctx, "sound stats", "takes no names; see --surnames");
  std::vector<std::string> all = CommonSurnames();
  long long count = kDefaultSurnames;
  // --surname replaces the whole list with that one surname, so the count below is clipped to 1.
  if (args->Has("--surname")) {
    std::string surname;
    if (!ArgToGbk(ctx, "sound stats", "the surname", *args->Value("--surname"), surname))
      return kExitBadInput;
    all = {surname};
  }
  // Clipping happens before --surnames is read, and --surnames must lie in 1..list length, so with
  // --surname given only 1 is accepted.
  count = std::min<long long>(count, static_cast<long long>(all.size()));
  if (args->Has("--surnames") &&
      !ArgToInt(ctx, "sound stats", "the number of surnames", *args->Value("--surnames"), 1,
                static_cast<long long>(all.size()), count)) {
    return kExitBadInput;
  }
  const NamePools pools = BuiltInNamePools();
  if (pools.GivenNamePoolsMissing()) {
    ctx.err << "qorvel-cli sound stats: the built-in pools are missing from this build\n";
    return kExitFailure;
  }
  // One entry per given-name pool, filled below with its label, pool kind and the sex and length
  // the generator needs for it.
  std::vector<PoolFigures> figures(4);
  const auto pool = [&figures](int i, const char* name, PoolKind kind, SexCode sex, NameLengthCode length) {
    figures[i].name = name;
    figures[i].kind = kind;
    figures[i].sex = sex;
    figures[i].length = length;
  };
  pool(0, "boys one", PoolKind::BoyOneChar, SexCode::Boy, NameLengthCode::OneChar);
  pool(1, "girls one", PoolKind::GirlOneChar, SexCode::Girl, NameLengthCode::OneChar);
  pool(2, "boys two", PoolKind::BoyTwoChar, SexCode::Boy, NameLengthCode::TwoChars);
  pool(3, "girls two", PoolKind::GirlTwoChar, SexCode::Girl, NameLengthCode::TwoChars);
  for (PoolFigures& f : figures) {
    const std::vector<std::string_view> names = SplitBarList(pools.Get(f.kind));
    f.names = names.size();
    // Surnames are taken from the front of the list, so --surnames 10 measures the first ten.
    for (long long i = 0; i < count; ++i) {
      const std::string& surname = all[static_cast<std::size_t>(i)];
      long long removed = 0;
      for (std::string_view given : names) {
        // Each name runs through both the narrow and the full check; a name the full check hears
        // but the narrow one misses counts toward hitsBefore.
        const bool narrowHeard = SoundCheck(surname, given, SoundLists::Narrow).has_value();
        const auto match = SoundCheck(surname, given);
        f.narrowRemoved += narrowHeard;
        if (match) {
          // --list prints every full-check hit as it is found, so these lines come before the
          // summary.
          if (args->Has("--list")) {
            ctx.out << f.name << "\t" << Utf8(surname) << Utf8(given) << "\t" << KindName(match->kind) << "\t"
                    << Utf8(match->word) << "\n";
          }
          ++removed;
          ++f.byKind[KindName(match->kind)];
          if (!narrowHeard) ++f.hitsBefore;
        }
      }
      f.removed += removed;
      // Share of the pool removed for this surname, e.g. 30 of 500 names is 0.06, above
      // kShareLimit, so the surname joins overLimit; an empty pool gives 0.
      const double share =
          names.empty() ? 0 : static_cast<double>(removed) / static_cast<double>(names.size());
      if (share > kShareLimit) f.overLimit.push_back(Utf8(surname));
      // The empty test makes the first surname the starting maximum even with a share of 0, so
      // largestSurname names a measured surname whenever count is at least 1.
      if (share > f.largestShare || f.largestSurname.empty()) {
        f.largestShare = share;
        f.largestSurname = surname;
      }
      // Everything the generator may propose for this surname.
      GenerationRequest request;
      request.surname = surname;
      request.sex = f.sex;
      request.length = f.length;
      // The limit equals the pool size and the seed is fixed at 1, so the generator may propose
      // every name and repeated runs give the same hitsAfter.
      request.limit = static_cast<int>(names.size());
      request.seed = 1;
      NullProgress progress;
      for (const std::string& given : GenerateNames(request, pools, progress)) {
        // hitsAfter counts proposals the full check still hears, summed over the surnames.
        f.hitsAfter += SoundCheck(surname, given).has_value();
      }
    }
  }
  if (args->Has("--json")) {
    // The key surnamesOver5Percent restates kShareLimit; the two must change together.
    nlohmann::json out = {{"surnames", count}, {"pools", nlohmann::json::array()}};
    for (const PoolFigures& f : figures) {
      out["pools"].push_back({{"pool", f.name},
                              {"names", f.names},
                              {"removedNarrow", f.narrowRemoved},
                              {"removed", f.removed},
                              {"hitsBefore", f.hitsBefore},
                              {"hitsAfter", f.hitsAfter},
                              {"largestRemovedShare", f.largestShare},
                              {"largestRemovedSurname", Utf8(f.largestSurname)},
                              {"surnamesOver5Percent", f.overLimit},
                              {"removedByKind", f.byKind}});
    }
    ctx.out << out.dump() << "\n";
    return kExitOk;
  }
  ctx.out << "sound check over the " << count << " most common surnames\n";
  ctx.out << "pool\tnames\thits before\thits after\tremoved (narrow check)\tremoved\tlargest share\t"
             "surnames over 5%\tremoved by kind\n";
  for (const PoolFigures& f : figures) {
    char share[32];
    // The share is printed as a percentage with one decimal, e.g. 0.064 becomes "6.4%".
    std::snprintf(share, sizeof share, "%.1f%%", 100.0 * f.largestShare);
    std::string kinds;
    // Kinds are joined as space-separated label=count pairs in label order.
    for (const auto& [kind, n] : f.byKind)
      kinds += (kinds.empty() ? "" : " ") + kind + "=" + std::to_string(n);
    // The column starts with the number of surnames over the limit, followed by the surnames
    // themselves.
    std::string over = std::to_string(f.overLimit.size());
    for (const std::string& s : f.overLimit) over += " " + s;
    ctx.out << f.name << "\t" << f.names << "\t" << f.hitsBefore << "\t" << f.hitsAfter << "\t"
            << f.narrowRemoved << "\t" << f.removed << "\t" << share << " (" << Utf8(f.largestSurname)
            << ")\t" << over << "\t" << kinds << "\n";
  }
  return kExitOk;
}

// Every name of a file (UTF-8, one given name a line, # comments) that the
// sound check hears for one of the N most common surnames, as
// "given<TAB>surname<TAB>kind<TAB>word" lines: the pool tool keeps each
// surname's removals within its share with it.
int RunSoundNames(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {}, {"--surnames"}, error);
  if (!args) return BadInput(ctx, "sound names", error);
  if (args->positional.size() != 1) return BadInput(ctx, "sound names", "takes one file of given names");
  std::vector<std::string> surnames = CommonSurnames();
  // Defaults to 100 surnames, or fewer when the list is shorter; --surnames may then choose
  // 1..list length.
  long long count = std::min<long long>(kDefaultSurnames, static_cast<long long>(surnames.size()));
  if (args->Has("--surnames") &&
      !ArgToInt(ctx, "sound names", "the number of surnames", *args->Value("--surnames"), 1,
                static_cast<long long>(surnames.size()), count)) {
    return kExitBadInput;
  }
  // Only the first count surnames are kept for the checks below.
  surnames.resize(static_cast<std::size_t>(count));
  std::string content;
  if (!ReadArgFile(ctx, "sound names", args->positional[0], content)) return kExitBadInput;
  bool bad = false;
  ForEachDataLine(content, [&](std::string_view utf8, int number) {
    auto line = Utf8ToGbk(utf8);
    // A line GBK cannot hold is reported with its line number and sets bad, so the command ends
    // with kExitBadInput; lines printed before it stay in the output.
    if (!line) {
      BadInput(ctx, "sound names", "line " + std::to_string(number) + " is not text GBK can hold");
      bad = true;
      return false;
    }
    const std::string_view given = TrimBlanks(*line.text);
    // Blank lines, after trimming, produce no output.
    if (given.empty()) return true;
    // Each surname the check hears for this name gives its own output line, so one name can appear
    // several times.
    for (const std::string& surname : surnames) {
      if (const auto match = SoundCheck(surname, given)) {
        ctx.out << Utf8(given) << "\t" << Utf8(surname) << "\t" << KindName(match->kind) << "\t"
                << Utf8(match->word) << "\n";
      }
    }
    return true;
  });
  return bad ? kExitBadInput : kExitOk;
}

// The default of 100 in the summary mirrors kDefaultSurnames.
const Registrar kSoundNames({"sound names", "FILE [--surnames N]",
                             "prints every given name of FILE (UTF-8, one a line) that the sound check hears "
                             "for one of the N most common surnames (100), with the surname, the kind and "
                             "the word heard",
                             RunSoundNames});

const Registrar kSoundStats(
    {"sound stats", "[--surnames N | --surname S] [--list] [--json]",
     "measures the sound check over every name of the built-in pools for the N most common surnames (100): "
     "hits before (names the narrow check lets through that the full check hears), hits after (names the "
     "generator proposes that the check hears), names removed and the largest share removed for one surname; "
     "--list also prints every removed name with what the check hears",
     RunSoundStats});

}  // namespace
}  // namespace qorvel::cli
