// Why a generation found no name: the first wish that no candidate of the
// pool meets, or the combination, the tone rule or the high-score threshold
// that leaves none, said in one sentence with what to loosen.
#pragma once

#include <string>
#include <vector>

#include "generation/name_generator.h"
#include "generation/name_pools.h"

namespace qorvel {

enum class EmptyCause : int {
  None = 0,         // the request finds names (or asks for none)
  EmptyPool,        // the pool for this sex and length holds nothing
  StrokesReversed,  // the lowest stroke count is above the highest
  Strokes,          // no candidate lies within the stroke range
  Fixed,            // no candidate has the fixed character there
  Pinyin,           // no candidate has the wanted reading there
  Phases,           // no candidate has a wanted phase there
  Combination,      // each wish alone is met, all together are not
  Tones,            // only names of one tone are left
  HighScore,        // none of those left scores kHighScore or more
  Sound,            // only names with an unlucky sound are left
};

struct EmptyExplanation {
  EmptyCause cause = EmptyCause::None;
  std::string text;  // GBK; empty for EmptyCause::None
};

// Walks the pool of the request once per wish (without shuffling); the
// candidates are those GenerateNames would see. Costs one score per
// candidate only in high-score mode.
EmptyExplanation ExplainEmptyResult(const GenerationRequest& request, const NamePools& pools);

// The sentence for a poem in 精准模式 whose ticked characters are too few to
// make a name of `wanted` characters.
std::string TooFewTickedCharsText(int ticked, int wanted);

// Why naming from a poem found nothing: in 精准模式 too few different ticked
// characters for the length, or ticked characters that make no name of the
// pool; otherwise no name of the pool uses them. GBK.
std::string EmptyPoemNamesText(bool precise, const std::vector<std::string>& chosen, NameLengthCode length);

}  // namespace qorvel
