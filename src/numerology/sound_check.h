// The sound check of a name: read aloud, surname and given name together,
// does the name sound like a word no parent wants in a child's name (肚子疼
// in 杜子腾, 阳痿 in 杨伟, 抑郁 in 毅煜, 孙子 in 孙梓悠)? Does the given name
// alone sound like a common word (雪茄 in 雪嘉)? Does a syllable of the given
// name repeat the surname's (林思霖)? Is it the name of a person a family
// would not want to share (张哲瀚)? The tables: data/numerology/
// unwanted_sounds.txt, unwanted_nouns.txt, heard_words.txt and
// shared_names.txt. Texts are GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// What kind of word a name sounds like. Word: a common word the given name
// alone sounds like. Repeat: a syllable of the given name repeats the
// surname's. Leader to Banned: the full name is a listed person's.
enum class SoundKind {
  Vulgar,
  Insult,
  Unlucky,
  Mocking,
  Joke,
  Phrase,
  Place,
  Word,
  Repeat,
  Leader,
  Traitor,
  Fallen,
  Criminal,
  Banned,
};

struct SoundMatch {
  // The word the name sounds like (GBK); for Repeat the given name's
  // character whose syllable repeats the surname's.
  std::string word;
  std::string pinyin;  // the word's toneless syllables ("du zi teng")
  SoundKind kind = SoundKind::Mocking;
  bool sameTones = true;  // false: same syllables in other tones, a strong word
  bool operator==(const SoundMatch&) const = default;
};

// Which lists the check reads. Narrow: the unwanted-sound table alone
// (unwanted_sounds.txt, without unwanted_nouns.txt), every character by its
// first reading and a neutral ending matched only in its own place; the
// measurement of the check compares the full check with it.
enum class SoundLists { All, Narrow };

// What the name's toned syllables (NameTones) are heard as, in this order:
// - a listed person's full name, by the same characters or by the same
//   syllables in the same tones;
// - the first word of the unwanted-sound table that a run of two to four
//   syllables holds where the run takes in at least one syllable of the given
//   name (a word inside the surname alone does not count): with the same tones
//   (a neutral tone of the word matches any tone), or, for the strongest words
//   and words ending in a neutral tone, with the same syllables in any tones;
//   a full name of two syllables (one-character surname and given name) is
//   heard as a word marked ~ whose tones differ in one syllable at most.
//   The longest word wins; at one length a match with the same tones wins over
//   one in other tones;
// - a common word that a two-syllable given name alone reads as, in the same
//   tones;
// - a syllable of the given name that is a syllable of the surname, in any
//   tone (林霖, 王旺).
// Nothing for a name that sounds like none of these.
std::optional<SoundMatch> SoundCheck(std::string_view surname, std::string_view given,
                                     SoundLists lists = SoundLists::All);

// True when SoundCheck finds nothing: the name may be proposed.
inline bool SoundsClean(std::string_view surname, std::string_view given) {
  return !SoundCheck(surname, given).has_value();
}

// The warning line the evaluation report shows for a match (GBK), e.g.
// 注意：「杨伟」读来与“阳痿”同音（不雅之词），容易招人取笑，不宜取用。
// A word in other tones is 音近 instead of 同音. A repeat names the character
// and the surname; a listed person, who the person is.
std::string SoundWarning(std::string_view surname, std::string_view given, const SoundMatch& match);

// The number of words in the unwanted-sound tables (both files).
std::size_t UnwantedSoundCount();
// The number of words in the common-word table.
std::size_t HeardWordCount();
// The number of names in the shared-name table.
std::size_t SharedNameCount();

}  // namespace qorvel
