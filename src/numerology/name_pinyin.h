// The pinyin of a name, read from its surname and given name apart: the
// surname is read as a family name (曾 zeng, 单 shan, 尉迟 yu chi; the table
// data/numerology/surname_readings.txt); a two-character given name that is a
// word read otherwise than by first readings is read as the word (长安 chang
// an, 朝阳 zhao yang; data/numerology/word_readings.txt), every other
// character of the given name by its first reading in the pinyin table.
// Texts are GBK.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// The toned syllables of the name ("zeng1", "zi3", "teng2"; the tone as a
// digit, 5 for the neutral tone, ü written v), the surname's first, the
// given name read as GivenNameTones does. A
// character without a reading (ASCII included) gives an empty syllable; a
// lone lead byte at the end of either part is ignored.
std::vector<std::string> NameTones(std::string_view surname, std::string_view given);

// The toned syllables of a surname alone, read as a family name.
std::vector<std::string> SurnameTones(std::string_view surname);

// The toned syllables of a given name alone, read by the word it forms.
std::vector<std::string> GivenNameTones(std::string_view given);

// The reading of a two-character word from the word-reading table, or
// nothing when the word is read by its characters' first readings.
const std::vector<std::string>* WordReading(std::string_view word);

// The syllables of NameTones without their tones, joined by single spaces
// ("zeng zi teng"): the pinyin every list, report and print shows for a name.
std::string NamePinyin(std::string_view surname, std::string_view given);

// NamePinyin of a surname alone ("shan" for 单).
std::string SurnamePinyin(std::string_view surname);

// A full name written without a separator, split into surname and given
// name: at the longest of `savedSurname` (when the name starts with it) and
// a two-character surname of the surname table the name starts with,
// otherwise after its first character. The given name is never left empty
// when the name has more than one character.
struct SurnameSplit {
  std::string surname;
  std::string given;
  bool operator==(const SurnameSplit&) const = default;
};
SurnameSplit SplitSurname(std::string_view fullName, std::string_view savedSurname);

// A toned syllable without its tone digit ("zeng1" gives "zeng").
std::string_view Toneless(std::string_view syllable);

}  // namespace qorvel
