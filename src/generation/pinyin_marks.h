// Pinyin written with tone marks, as a parent reads it in the windows
// ("lín sī yuǎn"); the print table and the command line's JSON keep the
// toneless form beside it. Texts are GBK (GBK holds the marked vowels).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// One toned syllable ("lin2", "lv4", "ma5") with its tone mark ("lín",
// "lǜ", "ma"): the mark goes on a or e, on the o of ou, else on the last
// vowel; v is written ü. A syllable without a tone digit or without a vowel
// stays as it is, digit removed.
std::string MarkedSyllable(std::string_view toned);

// Toned syllables ("lin2") with their tone marks, joined by single spaces.
std::string MarkedPinyin(const std::vector<std::string>& syllables);

// The pinyin of a name with tone marks, read as NameTones reads it: the
// surname as a family name, joined by single spaces.
std::string MarkedNamePinyin(std::string_view surname, std::string_view given);

}  // namespace qorvel
