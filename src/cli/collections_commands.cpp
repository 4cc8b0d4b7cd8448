// Commands over the poem corpus and the liked names.
#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/gbk_text.h"
#include "cli/cli.h"
#include "collections/liked_details.h"
#include "collections/liked_names.h"
#include "generation/poems.h"
#include "settings/basic_info.h"
#include "settings/settings_store.h"

namespace qorvel::cli {
namespace {

int RunPoets(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "poets", error);
  if (args->positional.size() > 1) return BadInput(ctx, "poets", "give at most one filter");
  std::string filter;
  // The filter is optional; when given it is converted to GBK, and it is trimmed before the
  // lookup.
  if (!args->positional.empty() && !ArgToGbk(ctx, "poets", "the filter", args->positional[0], filter)) {
    return kExitBadInput;
  }
  const auto rows = ListPoets(TrimBlanks(filter));
  if (args->Has("--json")) {
    nlohmann::json poets = nlohmann::json::array();
    for (const auto& r : rows) poets.push_back({{"position", r.position}, {"name", Utf8(r.name)}});
    ctx.out << nlohmann::json{{"poets", poets}}.dump() << "\n";
  } else {
    for (const auto& r : rows) ctx.out << r.position << "\t" << Utf8(r.name) << "\n";
  }
  return kExitOk;
}

int RunPoems(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {"--author", "--title"}, error);
  if (!args) return BadInput(ctx, "poems", error);
  // Comparing the two Has results rejects both giving both options and giving neither.
  if (!args->positional.empty() || args->Has("--author") == args->Has("--title")) {
    return BadInput(ctx, "poems", "give either --author KEY or --title KEY");
  }
  const bool byAuthor = args->Has("--author");
  std::string key;
  // The chosen option is known to be present, so dereferencing Value holds; its last value counts.
  if (!ArgToGbk(ctx, "poems", "the key", *args->Value(byAuthor ? "--author" : "--title"), key)) {
    return kExitBadInput;
  }
  const std::string_view trimmed = TrimBlanks(key);
  // A key that is blank after trimming is refused.
  if (trimmed.empty()) return BadInput(ctx, "poems", "the key is empty");
  const auto rows = FindPoems(trimmed, byAuthor ? PoemField::Author : PoemField::Title);
  if (args->Has("--json")) {
    nlohmann::json poems = nlohmann::json::array();
    for (const auto& r : rows) {
      poems.push_back({{"title", Utf8(r.title)}, {"author", Utf8(r.author)}, {"text", Utf8(r.text)}});
    }
    ctx.out << nlohmann::json{{"poems", poems}}.dump() << "\n";
  } else {
    for (const auto& r : rows)
      ctx.out << Utf8(r.title) << "\t" << Utf8(r.author) << "\t" << Utf8(r.text) << "\n";
  }
  return kExitOk;
}

constexpr std::string_view kLikedVerbs =
    "give list, add NAME, delete POSITION, clear, note POSITION TEXT or export OUT.csv";

// The baby's profile saved in server.ini of the run directory (no date when
// none is saved).
BabyProfile SavedProfile() { return ReadBabyProfile(SettingsStore(RunDirectory()), FreshProfile(0)); }

int RunLiked(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "liked", error);
  const auto& p = args->positional;
  if (p.empty()) return BadInput(ctx, "liked", kLikedVerbs);
  // The liked names live in server.ini of the run directory; a failed load ends with exit 1 before
  // the verb is even checked.
  LikedNames liked(SettingsStore(RunDirectory()).ServerIni());
  if (!liked.LoadLikedNames()) return Failure(ctx, "liked", liked.LastProblem().Describe(liked.File()));
  const std::string& verb = p[0];
  // Starts as Saved so verbs that change nothing, such as list, pass the save-failure check below.
  LikedChange change = LikedChange::Saved;
  if (verb == "add") {
    if (p.size() != 2) return BadInput(ctx, "liked", "add takes one name");
    std::string name;
    if (!ArgToGbk(ctx, "liked", "the name", p[1], name)) return kExitBadInput;
    // Blank names are refused here; AddLikedName refuses names holding "|" or a line break.
    if (TrimBlanks(name).empty()) return BadInput(ctx, "liked", "the name is empty");
    change = liked.AddLikedName(name);
    if (change == LikedChange::Refused)
      return BadInput(ctx, "liked", "a name cannot hold \"|\" or a line break");
  } else if (verb == "delete") {
    long long position = 0;
    if (p.size() != 2) return BadInput(ctx, "liked", "delete takes one position");
    // An empty list is rejected first, because the range 1..0 given to ArgToInt would refuse every
    // position with a misleading message; positions count from 1 and become 0-based indexes.
    const long long count = static_cast<long long>(liked.Names().size());
    if (count == 0) return BadInput(ctx, "liked", "the list is empty");
    if (!ArgToInt(ctx, "liked", "the position", p[1], 1, count, position)) return kExitBadInput;
    change = liked.DeleteLikedName(static_cast<std::size_t>(position - 1));
  } else if (verb == "clear") {
    if (p.size() != 1) return BadInput(ctx, "liked", "clear takes no argument");
    change = liked.ClearLikedNames();
  } else if (verb == "note") {
    long long position = 0;
    if (p.size() != 3)
      return BadInput(ctx, "liked", "note takes a position and a text (\"\" removes the note)");
    const long long count = static_cast<long long>(liked.Names().size());
    if (count == 0) return BadInput(ctx, "liked", "the list is empty");
    if (!ArgToInt(ctx, "liked", "the position", p[1], 1, count, position)) return kExitBadInput;
    std::string note;
    if (!ArgToGbk(ctx, "liked", "the note", p[2], note)) return kExitBadInput;
    change = liked.SetNote(static_cast<std::size_t>(position - 1), note);
    // SetNote refuses a note longer than kLikedNoteMaxChars characters.
    if (change == LikedChange::Refused) {
      return BadInput(ctx, "liked",
                      "a note holds at most " + std::to_string(kLikedNoteMaxChars) + " characters");
    }
  } else if (verb == "export") {
    if (p.size() != 2) return BadInput(ctx, "liked", "export takes one file (OUT.csv)");
    const BabyProfile info = SavedProfile();
    // The birth chart is optional; without one, DetailsOf gets a null pointer.
    const std::optional<ChartPhases> chart = SavedBirthChart(info);
    std::vector<LikedDetails> details;
    for (const auto& n : liked.Names())
      details.push_back(DetailsOf(n, info.surname, liked.NoteOf(n), chart ? &*chart : nullptr));
    // Export returns straight after writing, without printing the list.
    return WriteOutFile(ctx, "liked", p[1], LikedCsv(details));
  } else if (verb != "list" || p.size() != 1) {
    return BadInput(ctx, "liked", kLikedVerbs);
  }
  // After add, delete, clear or note, a failed save ends with exit 1; otherwise the resulting list
  // is printed.
  if (change == LikedChange::SaveFailed) {
    return Failure(ctx, "liked", "the change was not saved: " + liked.LastProblem().Describe(liked.File()));
  }
  if (args->Has("--json")) {
    // "notes" runs beside "names": the note of each name, "" for none.
    nlohmann::json names = nlohmann::json::array(), notes = nlohmann::json::array();
    for (const auto& n : liked.Names()) {
      names.push_back(Utf8(n));
      notes.push_back(Utf8(liked.NoteOf(n)));
    }
    ctx.out << nlohmann::json{{"names", names}, {"notes", notes}}.dump() << "\n";
  } else {
    // Plain lines are "position, tab, name", plus a tab and the note when the name has one;
    // positions count from 1 as delete and note expect.
    int position = 0;
    for (const auto& n : liked.Names()) {
      const std::string note = liked.NoteOf(n);
      ctx.out << ++position << "\t" << Utf8(n) << (note.empty() ? "" : "\t" + Utf8(note)) << "\n";
    }
  }
  return kExitOk;
}

const Registrar kPoets({"poets", "[FILTER] [--json]", "the poets, or those whose name contains FILTER",
                        RunPoets});
const Registrar kPoems({"poems", "(--author KEY | --title KEY) [--json]",
                        "the poems whose author or title contains KEY, in corpus order", RunPoems});
const Registrar kLiked(
    {"liked", "list|add NAME|delete POSITION|clear|note POSITION TEXT|export OUT.csv [--json]",
     "the liked names in server.ini of the run directory (positions from 1), with their "
     "notes; export writes them with score, pinyin, tones, phases, meaning, source and note "
     "as CSV (UTF-8 with a byte-order mark)",
     RunLiked});

}  // namespace
}  // namespace qorvel::cli
