/*
 * Filters a given-name pool against the naming tab's wishes. ReadNameFilter turns the tab's ticks
 * and texts into a NameFilter, and MatchFilter chains its pinyin, stroke, phase and
 * fixed-character tests. GenerateNames shuffles the pool for the request's sex and length by its
 * seed and walks it once. It keeps candidates that pass the filter, the optional tone and
 * high-score tests and the sound check, until it reaches the limit or a stop is requested.
 */
#include "generation/name_generator.h"

#include <algorithm>
#include <vector>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "numerology/char_tables.h"
#include "numerology/name_score.h"
#include "numerology/phases.h"
#include "numerology/sound_check.h"
#include "numerology/tone_pattern.h"

namespace qorvel {
namespace {

// Both sides are trimmed before comparing, so stray blanks in the wish or in the reading do not
// cause a miss.
bool PinyinIs(std::string_view name, GivenNamePosition which, std::string_view wanted) {
  const std::string c = GivenNameChar(name, which);
  return TrimBlanks(PinyinOfText(c)) == TrimBlanks(wanted);
}

// A bound of zero or below is off: with min 5 and max 0, 20 strokes pass; with min 5 and max 15, 3
// strokes fail; with min 15 and max 5 no count can pass.
bool WithinBounds(int strokes, int strokeMin, int strokeMax) {
  return (strokeMin <= 0 || strokeMin <= strokes) && (strokeMax <= 0 || strokes <= strokeMax);
}

// A position the name lacks, or a character whose phase index is 0, never meets a phase wish.
bool PhaseAllowed(std::string_view name, GivenNamePosition which, std::string_view allowed) {
  const std::string c = GivenNameChar(name, which);
  if (c.empty()) return false;
  const int phase = CharElementIndex(c);
  return phase != 0 && ContainsAligned(allowed, kPhaseNames[phase]);
}

bool FixedIs(std::string_view name, GivenNamePosition which, std::string_view wanted) {
  return TrimBlanks(GivenNameChar(name, which)) == TrimBlanks(wanted);
}

}  // namespace

bool MatchPinyin(std::string_view name, std::string_view pinyin2, std::string_view pinyin3) {
  if (pinyin2.empty() && pinyin3.empty()) return true;
  if (name.empty()) return false;
  if (!pinyin2.empty() && !PinyinIs(name, GivenNamePosition::First, pinyin2)) return false;
  if (!pinyin3.empty() && !PinyinIs(name, GivenNamePosition::Second, pinyin3)) return false;
  return true;
}

bool MatchStrokes(std::string_view name, int strokeMin, int strokeMax) {
  if (strokeMin <= 0 && strokeMax <= 0) return true;
  // Names over 4 bytes, more than two GBK characters, are rejected whenever a stroke bound is set;
  // the second character is tested only when the name has 3 bytes or more.
  if (name.empty() || name.size() > 4) return false;
  if (!WithinBounds(ModernStrokes(GivenNameChar(name, GivenNamePosition::First)), strokeMin, strokeMax))
    return false;
  if (name.size() >= 3 &&
      !WithinBounds(ModernStrokes(GivenNameChar(name, GivenNamePosition::Second)), strokeMin, strokeMax)) {
    return false;
  }
  return true;
}

bool MatchElements(std::string_view name, std::string_view elements2, std::string_view elements3) {
  if (!elements2.empty() && !PhaseAllowed(name, GivenNamePosition::First, elements2)) return false;
  if (!elements3.empty() && !PhaseAllowed(name, GivenNamePosition::Second, elements3)) return false;
  return true;
}

bool MatchFixed(std::string_view name, std::string_view fixed2, std::string_view fixed3) {
  if (fixed2.empty() && fixed3.empty()) return true;
  if (name.empty()) return false;
  if (!fixed2.empty() && !FixedIs(name, GivenNamePosition::First, fixed2)) return false;
  if (!fixed3.empty() && !FixedIs(name, GivenNamePosition::Second, fixed3)) return false;
  return true;
}

bool MatchFilter(std::string_view name, const NameFilter& f) {
  return MatchPinyin(name, f.pinyin2, f.pinyin3) && MatchStrokes(name, f.strokeMin, f.strokeMax) &&
         MatchElements(name, f.elements2, f.elements3) && MatchFixed(name, f.fixed2, f.fixed3);
}

std::vector<std::string> GenerateNames(const GenerationRequest& request, const NamePools& pools,
                                       GenerationProgress& progress, std::stop_token stop) {
  const std::vector<std::string_view> candidates =
      ShuffledItems(pools.Get(GivenNamePool(request.sex, request.length)), request.seed);
  std::vector<std::string> accepted;
  // The scope is made before the limit check, so even a zero limit shows and then hides the
  // progress; the position counts accepted names, not candidates walked.
  ProgressScope scope(progress, request.limit);
  if (request.limit <= 0) return accepted;
  for (std::string_view candidate : candidates) {
    if (stop.stop_requested()) break;
    // The cheap filters run first; ScoreName runs only in high-score mode, and only for candidates
    // that already passed the filter and the tone test.
    if (MatchFilter(candidate, request.filter) &&
        (!request.variedTones || NameTonePattern(request.surname, candidate).verdict != ToneVerdict::Level) &&
        (!request.highScore || ScoreName(request.surname, candidate) >= kHighScore) &&
        SoundsClean(request.surname, candidate)) {
      accepted.emplace_back(candidate);
    }
    scope.Set(static_cast<int>(accepted.size()));
    if (static_cast<int>(accepted.size()) >= request.limit) break;
  }
  return accepted;
}

NameFilter ReadNameFilter(const NameWishes& c) {
  auto phases = [](const bool(&ticked)[5]) {
    std::string out;
    for (int i = 0; i < 5; ++i) {
      // The index is i + 1 because phase index 0 means no phase, as PhaseAllowed treats it.
      if (ticked[i]) out += PhaseName(PhaseFromIndex(i + 1));  // 金 木 水 火 土
    }
    return out;
  };
  NameFilter f;
  if (c.strokeRangeTicked) {
    // Values above 1000 are capped, and zero or negative values turn the bound off: "2000" gives
    // 1000, "0" gives no bound.
    const long long lo = LeadingNumber(c.strokeMinText), hi = LeadingNumber(c.strokeMaxText);
    f.strokeMin = lo > 0 ? static_cast<int>(std::min<long long>(lo, 1000)) : 0;
    f.strokeMax = hi > 0 ? static_cast<int>(std::min<long long>(hi, 1000)) : 0;
  }
  // A pinyin wish counts only when its position is ticked, set to pinyin and not empty; it is
  // stored lowercased.
  if (c.second && c.secondMode == CharWishKind::Pinyin && !c.secondPinyin.empty())
    f.pinyin2 = AsciiLower(c.secondPinyin);
  if (c.third && c.thirdMode == CharWishKind::Pinyin && !c.thirdPinyin.empty())
    f.pinyin3 = AsciiLower(c.thirdPinyin);
  if (c.second && c.secondMode == CharWishKind::Phases) f.elements2 = phases(c.secondPhases);
  if (c.third && c.thirdMode == CharWishKind::Phases) f.elements3 = phases(c.thirdPhases);
  // The fixed text is kept untrimmed here; FixedIs trims both sides when matching.
  if (c.fixedTicked && c.fixedPosition == GivenNamePosition::First) f.fixed2 = c.fixedText;
  if (c.fixedTicked && c.fixedPosition == GivenNamePosition::Second) f.fixed3 = c.fixedText;
  return f;
}

}  // namespace qorvel
