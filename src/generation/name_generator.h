// The name generator: shuffles a candidate pool and keeps the candidates that
// pass the pinyin, stroke, five-element and fixed-character filters (and, in
// high-score mode, score at least 90), up to a limit.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/bar_list.h"
#include "base/random.h"
#include "generation/generation_progress.h"
#include "generation/name_pools.h"

namespace qorvel {

// The wishes of the naming tab. Empty texts and zeros mean no requirement.
// Position 2 is the first character of the given name, position 3 its second.
struct NameFilter {
  int strokeMin = 0;
  int strokeMax = 0;
  std::string pinyin2, pinyin3;      // lower case
  std::string elements2, elements3;  // phases, for example "金水"
  std::string fixed2, fixed3;        // one character each
};

bool MatchPinyin(std::string_view name, std::string_view pinyin2, std::string_view pinyin3);
bool MatchStrokes(std::string_view name, int strokeMin, int strokeMax);
bool MatchElements(std::string_view name, std::string_view elements2, std::string_view elements3);
bool MatchFixed(std::string_view name, std::string_view fixed2, std::string_view fixed3);
// All four, in that order; the first failure ends the test.
bool MatchFilter(std::string_view name, const NameFilter& filter);

// The lowest score high-score mode accepts.
inline constexpr int kHighScore = 90;

// What a generation asks for.
struct GenerationRequest {
  std::string surname;  // used only for the score
  SexCode sex = SexCode::Boy;
  NameLengthCode length = NameLengthCode::TwoChars;
  NameFilter filter;
  int limit = 0;           // the most names wanted
  bool highScore = false;  // keep only names scoring at least kHighScore
  // Leave out names whose full name has one tone throughout (three
  // characters or more of the same tone, ToneVerdict::Level).
  bool variedTones = false;
  // The shuffle's seed: a fresh one unless a test or a replay sets it.
  std::uint64_t seed = FreshSeed();
};

// The accepted given names, at most `limit`, in shuffled order. The
// progress shows the number accepted against the limit. A stop request ends
// the walk early with the names accepted so far.
std::vector<std::string> GenerateNames(const GenerationRequest& request, const NamePools& pools,
                                       GenerationProgress& progress, std::stop_token stop = {});

// The choice of a character wish: its pinyin or its phases. The values are
// the positions in the naming tab's kind lists.
enum class CharWishKind : int { Pinyin = 0, Phases = 1 };

// The wishes of the naming tab for the given name, as plain values. The
// fixed character's position is "二" (First) or "三" (Second).
struct NameWishes {
  bool strokeRangeTicked = false;
  std::string strokeMinText = "5";
  std::string strokeMaxText = "15";
  bool second = false;  // "第二个字"
  CharWishKind secondMode = CharWishKind::Pinyin;
  std::string secondPinyin;
  bool secondPhases[5] = {};  // 金 木 水 火 土
  bool third = false;         // "第三个字"
  CharWishKind thirdMode = CharWishKind::Pinyin;
  std::string thirdPinyin;
  bool thirdPhases[5] = {};  // 金 木 水 火 土
  bool fixedTicked = false;  // "第 … 个字固定为"
  GivenNamePosition fixedPosition = GivenNamePosition::First;
  std::string fixedText;
  bool highScore = false;    // "高分取名模式"
  bool variedTones = false;  // leave out names of one tone throughout
};

NameFilter ReadNameFilter(const NameWishes& wishes);

}  // namespace qorvel
