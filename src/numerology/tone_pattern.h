// The tones of a full name and how easily they are said one after another:
// three characters of one tone sound flat, and two third tones in a row are
// not read as written (the first of them is said in the second tone). Texts
// are GBK.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

enum class ToneVerdict {
  Unknown,  // a character has no reading, or the name has fewer than two
  Varied,   // the tones change from character to character
  Even,     // two characters of the same tone (not the third)
  Level,    // three or more characters, all of one tone
  Sandhi,   // two third tones in a row: the first is said in the second tone
};

struct TonePattern {
  std::vector<std::string> chars;  // the characters of the full name, surname first
  std::vector<int> tones;          // 1 to 4, 5 for the neutral tone, 0 without a reading
  ToneVerdict verdict = ToneVerdict::Unknown;
  int sandhiAt = -1;  // the first of two third tones in a row, or -1
};

// The pattern of a name from its toned readings, the surname read as a
// family name (单 shan4).
TonePattern NameTonePattern(std::string_view surname, std::string_view given);

// The tones written as digits joined by "-" ("2-3-1"); "?" for a character
// without a reading.
std::string ToneDigits(const TonePattern& pattern);

// True for the patterns the report names as harder to say.
inline bool HarderToSay(ToneVerdict verdict) {
  return verdict == ToneVerdict::Level || verdict == ToneVerdict::Sandhi;
}

// A few words on the pattern for the introduction box and the lists
// ("起伏有致"); empty for Unknown.
std::string ToneRemark(const TonePattern& pattern);

// The report's sentence on the pattern.
std::string ToneReportText(const TonePattern& pattern);

}  // namespace qorvel
