// Commands over the numerology engine: the score of a name, its evaluation
// report and the readings by birth sign.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "base/gbk_text.h"
#include "calendar/chart_phases.h"
#include "cli/cli.h"
#include "generation/pinyin_marks.h"
#include "numerology/char_tables.h"
#include "numerology/evaluation_report.h"
#include "numerology/name_pinyin.h"
#include "numerology/name_score.h"
#include "numerology/readings.h"
#include "numerology/sound_check.h"
#include "numerology/talent_table.h"
#include "numerology/zodiac_sign.h"

namespace qorvel::cli {
namespace {

// The surname and the given name, both non-empty GBK texts of characters
// with a stroke count.
bool ReadName(Context& ctx, std::string_view command, const ParsedArgs& args, std::string& surname,
              std::string& given) {
  // Exactly two positionals, surname first; any other count fails before conversion.
  if (args.positional.size() != 2) {
    BadInput(ctx, command, "give the surname and the given name");
    return false;
  }
  // Both parts are converted to GBK before the empty and stroke checks, and at every step the
  // surname is checked before the given name.
  if (!ArgToGbk(ctx, command, "the surname", args.positional[0], surname) ||
      !ArgToGbk(ctx, command, "the given name", args.positional[1], given)) {
    return false;
  }
  if (surname.empty() || given.empty()) {
    // When both parts are empty, only the surname is reported.
    BadInput(ctx, command, surname.empty() ? "the surname is empty" : "the given name is empty");
    return false;
  }
  // The given name's stroke data is checked only when the surname's passes.
  return ArgHasStrokeData(ctx, command, "surname", surname) &&
         ArgHasStrokeData(ctx, command, "given name", given);
}

// A month 1..12 and a day that month has in some year (February 29 included).
bool ReadMonthDay(Context& ctx, std::string_view command, std::string_view monthText,
                  std::string_view dayText, long long& month, long long& day) {
  // The ranges catch numbers out of bounds first; IsCalendarDay then rejects days a month never
  // has, e.g. month 4 day 31 passes 1..31 but fails here.
  if (!ArgToInt(ctx, command, "the month", monthText, 1, 12, month) ||
      !ArgToInt(ctx, command, "the day", dayText, 1, 31, day)) {
    return false;
  }
  if (!IsCalendarDay(static_cast<int>(month), static_cast<int>(day))) {
    BadInput(ctx, command,
             "the day " + std::to_string(day) + " does not exist in month " + std::to_string(month));
    return false;
  }
  return true;
}

std::string ColorText(Rgb c) {
  // Seven characters "#rrggbb" plus the terminating NUL fill the eight bytes.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

int RunScore(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "score", error);
  std::string surname, given;
  if (!ReadName(ctx, "score", *args, surname, given)) return kExitBadInput;

  // The grids, the talent pattern and every point value below are derived from the same surname
  // and given name.
  const FiveGrids g = FiveGridsOf(surname, given);
  const std::string pattern = TalentPatternOf(g.heaven, g.person, g.earth);
  const std::string name = surname + given;
  // ordered_json keeps insertion order, so both the JSON and the plain output list the facts in
  // the order written here.
  const nlohmann::ordered_json grids = {
      {"heaven", g.heaven}, {"person", g.person}, {"earth", g.earth}, {"outer", g.outer}, {"total", g.total}};
  nlohmann::ordered_json facts = {
      {"grids", grids},
      {"luckPoints", LuckPoints(surname, given)},
      {"harmonyPoints", HarmonyPoints(surname, given)},
      {"talentPoints", TalentPoints(surname, given)},
      {"talentPattern", Utf8(pattern)},
      {"talentVerdict", Utf8(TalentLookup(pattern, TalentPart::kVerdict))},
      {"elements", Utf8(NameElements(surname, given))},
      {"pinyin", NamePinyin(surname, given)},
      {"pinyinMarked", Utf8(MarkedNamePinyin(surname, given))},
      {"traditional", Utf8(TraditionalName(surname, given))},
      {"score", ScoreName(surname, given)},
  };
  // soundsLike appears only when the sound check hears a word, and then as the last key.
  if (const auto match = SoundCheck(surname, given)) facts["soundsLike"] = Utf8(match->word);
  if (args->Has("--json")) {
    ctx.out << facts.dump() << "\n";
    return kExitOk;
  }
  // One line per fact: the grids object on one line as name-number pairs, strings without quotes
  // and other values as their JSON text, e.g. "grids heaven 12 person 18 ..." with that name's
  // numbers.
  for (const auto& [key, value] : facts.items()) {
    ctx.out << key;
    if (value.is_object()) {
      for (const auto& [grid, number] : value.items()) ctx.out << " " << grid << " " << number.dump();
    } else {
      ctx.out << " " << (value.is_string() ? value.get<std::string>() : value.dump());
    }
    ctx.out << "\n";
  }
  return kExitOk;
}

// Plain output drops the colors; JSON keeps each line's color as "#rrggbb".
void PrintLines(Context& ctx, const std::vector<ReportLine>& lines, bool json) {
  if (!json) {
    for (const ReportLine& line : lines) ctx.out << Utf8(line.text) << "\n";
    return;
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ReportLine& line : lines)
    list.push_back({{"text", Utf8(line.text)}, {"color", ColorText(line.color)}});
  ctx.out << nlohmann::ordered_json{{"lines", list}}.dump() << "\n";
}

int RunEvaluate(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {"--year", "--month", "--day"}, error);
  if (!args) return BadInput(ctx, "evaluate", error);
  std::string surname, given;
  if (!ReadName(ctx, "evaluate", *args, surname, given)) return kExitBadInput;
  long long month = 0, day = 0;
  // --month and --day come together or not at all; when absent both stay 0 and reach the report as
  // 0.
  if (args->Has("--month") != args->Has("--day")) {
    return BadInput(ctx, "evaluate", "give --month and --day together");
  }
  if (args->Has("--month") &&
      !ReadMonthDay(ctx, "evaluate", *args->Value("--month"), *args->Value("--day"), month, day)) {
    return kExitBadInput;
  }
  // With the year the report counts the chart's phases (the hour unknown).
  std::optional<ChartPhases> chart;
  // --year is accepted only with the month and day and must lie in 1900..2100; DayChartPhases can
  // still refuse a date within that range, as the bounds in the message show.
  if (args->Has("--year")) {
    long long year = 0;
    if (!args->Has("--month")) return BadInput(ctx, "evaluate", "give --year with --month and --day");
    if (!ArgToInt(ctx, "evaluate", "the year", *args->Value("--year"), 1900, 2100, year))
      return kExitBadInput;
    chart = DayChartPhases(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    if (!chart) {
      return BadInput(ctx, "evaluate",
                      "the date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                          std::to_string(day) + " does not exist or lies outside 1900-01-31 to 2100-12-31");
    }
  }
  // The chart pointer is null without --year; otherwise it points into the local optional, which
  // outlives the call.
  PrintLines(ctx,
             EvaluationReport(surname, given, static_cast<int>(month), static_cast<int>(day),
                              chart ? &*chart : nullptr),
             args->Has("--json"));
  return kExitOk;
}

int RunReading(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "reading", error);
  // Three positionals in order: kind, month, day.
  if (args->positional.size() != 3) {
    return BadInput(ctx, "reading",
                    "give the kind (personality, love, career or strengths), the month and the day");
  }
  const auto kind = ReadingKindFromName(args->positional[0]);
  if (!kind) {
    return BadInput(
        ctx, "reading",
        "the kind " + args->positional[0] + " is not one of personality, love, career, strengths");
  }
  long long month = 0, day = 0;
  if (!ReadMonthDay(ctx, "reading", args->positional[1], args->positional[2], month, day)) {
    return kExitBadInput;
  }
  // The JSON branch reads the first two lines as heading and reading; plain output prints every
  // line.
  const auto lines = CharacterReadingLines(*kind, static_cast<int>(month), static_cast<int>(day));
  if (args->Has("--json")) {
    ctx.out
        << nlohmann::ordered_json{{"heading", Utf8(lines[0].text)}, {"reading", Utf8(lines[1].text)}}.dump()
        << "\n";
  } else {
    PrintLines(ctx, lines, false);
  }
  return kExitOk;
}

// The usage strings describe the positional and option forms each handler parses.
const Registrar kScore({"score", "SURNAME GIVEN [--json]",
                        "the five grids, the luck, harmony and talent points and the score of a name",
                        RunScore});
const Registrar kEvaluate(
    {"evaluate", "SURNAME GIVEN [[--year Y] --month M --day D] [--json]",
     "the evaluation report of a name, line by line (--json: {lines: [{text, color}]}); "
     "with a birth date, its sign's reading; with the year too, the birth chart's phases (a custom)",
     RunEvaluate});
const Registrar kReading({"reading", "personality|love|career|strengths MONTH DAY [--json]",
                          "the heading and the reading of a kind for the birth sign of a month and day",
                          RunReading});

}  // namespace
}  // namespace qorvel::cli
