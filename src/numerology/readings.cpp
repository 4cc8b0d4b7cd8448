/*
 * Looks up sign-based texts and pictures for a month and day. ZodiacSignIndex gives a position
 * that indexes parallel arrays of built-in text roles and embedded picture paths. A negative index
 * turns into the date error text. A month outside 1..12 is caught before the index is asked for.
 * CharacterReadingLines pairs the sign name and the kind's heading suffix with the reading as two
 * styled report lines.
 */
#include "numerology/readings.h"

#include <array>

#include "base/builtin_texts.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "numerology/zodiac_sign.h"

namespace qorvel {
namespace {

// By ZodiacSignIndex: 水瓶座 first, 摩羯座 last.
constexpr std::array<TextRole, 12> kSignReadings = {
    TextRole::SignReadingAquarius, TextRole::SignReadingPisces,      TextRole::SignReadingAries,
    TextRole::SignReadingTaurus,   TextRole::SignReadingGemini,      TextRole::SignReadingCancer,
    TextRole::SignReadingLeo,      TextRole::SignReadingVirgo,       TextRole::SignReadingLibra,
    TextRole::SignReadingScorpio,  TextRole::SignReadingSagittarius, TextRole::SignReadingCapricorn,
};

// By ReadingKind, then by ZodiacSignIndex.
constexpr std::array<std::array<TextRole, 12>, 4> kReadings = {{
    {TextRole::ReadingPersonalityAquarius, TextRole::ReadingPersonalityPisces,
     TextRole::ReadingPersonalityAries, TextRole::ReadingPersonalityTaurus,
     TextRole::ReadingPersonalityGemini, TextRole::ReadingPersonalityCancer, TextRole::ReadingPersonalityLeo,
     TextRole::ReadingPersonalityVirgo, TextRole::ReadingPersonalityLibra,
     TextRole::ReadingPersonalityScorpio, TextRole::ReadingPersonalitySagittarius,
     TextRole::ReadingPersonalityCapricorn},
    {TextRole::ReadingLoveAquarius, TextRole::ReadingLovePisces, TextRole::ReadingLoveAries,
     TextRole::ReadingLoveTaurus, TextRole::ReadingLoveGemini, TextRole::ReadingLoveCancer,
     TextRole::ReadingLoveLeo, TextRole::ReadingLoveVirgo, TextRole::ReadingLoveLibra,
     TextRole::ReadingLoveScorpio, TextRole::ReadingLoveSagittarius, TextRole::ReadingLoveCapricorn},
    {TextRole::ReadingCareerAquarius, TextRole::ReadingCareerPisces, TextRole::ReadingCareerAries,
     TextRole::ReadingCareerTaurus, TextRole::ReadingCareerGemini, TextRole::ReadingCareerCancer,
     TextRole::ReadingCareerLeo, TextRole::ReadingCareerVirgo, TextRole::ReadingCareerLibra,
     TextRole::ReadingCareerScorpio, TextRole::ReadingCareerSagittarius, TextRole::ReadingCareerCapricorn},
    {TextRole::ReadingStrengthsAquarius, TextRole::ReadingStrengthsPisces, TextRole::ReadingStrengthsAries,
     TextRole::ReadingStrengthsTaurus, TextRole::ReadingStrengthsGemini, TextRole::ReadingStrengthsCancer,
     TextRole::ReadingStrengthsLeo, TextRole::ReadingStrengthsVirgo, TextRole::ReadingStrengthsLibra,
     TextRole::ReadingStrengthsScorpio, TextRole::ReadingStrengthsSagittarius,
     TextRole::ReadingStrengthsCapricorn},
}};

// The pictures follow the same ZodiacSignIndex order as the role tables, so a sign's text and its
// picture share an index.
constexpr std::array<std::string_view, 12> kPictures = {
    "numerology/signs/aquarius.jpg", "numerology/signs/pisces.jpg",      "numerology/signs/aries.jpg",
    "numerology/signs/taurus.jpg",   "numerology/signs/gemini.jpg",      "numerology/signs/cancer.jpg",
    "numerology/signs/leo.jpg",      "numerology/signs/virgo.jpg",       "numerology/signs/libra.jpg",
    "numerology/signs/scorpio.jpg",  "numerology/signs/sagittarius.jpg", "numerology/signs/capricorn.jpg",
};

// The text of a date for a table of twelve roles: the sign's, the date error
// for a month without that day, nothing for a month outside 1..12.
std::string ForSign(const std::array<TextRole, 12>& roles, int month, int day) {
  // The month is checked first, so an invalid month gives empty text rather than the date error.
  if (month < 1 || month > 12) return {};
  const int index = ZodiacSignIndex(month, day);
  // Any negative index means a day the month does not have.
  return index < 0 ? DateErrorText() : BuiltinText(roles[index]);
}

}  // namespace

std::string DateErrorText() { return Gbk("日期有错误"); }

std::string ZodiacReading(int month, int day) { return ForSign(kSignReadings, month, day); }

std::string_view ZodiacPicture(int month, int day) {
  const int index = ZodiacSignIndex(month, day);
  // Unlike ForSign, there is no separate month check here; any negative index gives no bytes.
  return index < 0 ? std::string_view() : EmbeddedFile(kPictures[index]);
}

std::string ReadingLookup(ReadingKind kind, int month, int day) {
  const auto k = static_cast<std::size_t>(kind);
  // A kind value cast from outside 0..3 gives empty text instead of indexing past kReadings.
  return k < kReadings.size() ? ForSign(kReadings[k], month, day) : std::string();
}

std::string ReadingHeadingSuffix(ReadingKind kind) {
  switch (kind) {
    case ReadingKind::kPersonality:
      return Gbk("个性的解析：");
    case ReadingKind::kLove:
      return Gbk("爱情的解析：");
    case ReadingKind::kCareer:
      return Gbk("的解析：");
    case ReadingKind::kStrengths:
      return Gbk("优缺点的解析：");
  }
  // Reached only for a value outside the enum's four kinds.
  return {};
}

std::vector<ReportLine> CharacterReadingLines(ReadingKind kind, int month, int day) {
  // The heading and the body are looked up separately from the same date, each with its own style.
  return {{ZodiacSign(month, day) + ReadingHeadingSuffix(kind), kHeadingOrange},
          {ReadingLookup(kind, month, day), kBodyGrey}};
}

std::optional<ReadingKind> ReadingKindFromName(std::string_view name) {
  // Matches are exact and case-sensitive; any other name gives no kind.
  if (name == "personality") return ReadingKind::kPersonality;
  if (name == "love") return ReadingKind::kLove;
  if (name == "career") return ReadingKind::kCareer;
  if (name == "strengths") return ReadingKind::kStrengths;
  return std::nullopt;
}

}  // namespace qorvel
