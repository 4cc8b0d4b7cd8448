// The sound check of a name: read aloud, surname and given name together,
// does the name sound like a word no parent wants in a child's name (肚子疼
// in 杜子腾, 阳痿 in 杨伟, 抑郁 in 毅煜)? The words and their kinds are the
// table data/numerology/unwanted_sounds.txt. Texts are GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// What kind of word a name sounds like.
enum class SoundKind { Vulgar, Insult, Unlucky, Mocking, Joke, Phrase };

struct SoundMatch {
  std::string word;    // the word the name sounds like (GBK)
  std::string pinyin;  // the word's toneless syllables ("du zi teng")
  SoundKind kind = SoundKind::Mocking;
  bool sameTones = true;  // false: same syllables in other tones, a strong word
  bool operator==(const SoundMatch&) const = default;
};

// The first word that the name's toned syllables (NameTones) hold in a run
// that takes in at least one syllable of the given name (a word inside the
// surname alone does not count): with the same tones (a neutral tone of the
// word matches any tone), or, for the strongest words, with the same syllables
// in any tones. A match with the same tones wins over one in other tones.
// Nothing for a name that sounds like no word of the table.
std::optional<SoundMatch> SoundCheck(std::string_view surname, std::string_view given);

// True when SoundCheck finds nothing: the name may be proposed.
inline bool SoundsClean(std::string_view surname, std::string_view given) {
  return !SoundCheck(surname, given).has_value();
}

// The warning line the evaluation report shows for a match (GBK), e.g.
// 注意：「杨伟」读来与“阳痿”同音（不雅之词），容易招人取笑，不宜取用。
// A word in other tones is 音近 instead of 同音.
std::string SoundWarning(std::string_view surname, std::string_view given, const SoundMatch& match);

// The number of words in the table.
std::size_t UnwantedSoundCount();

}  // namespace qorvel
