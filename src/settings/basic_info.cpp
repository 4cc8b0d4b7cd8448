/*
 * Reads and writes the baby profile in the common section of server.ini. List choices (month, day,
 * hour) are stored as 0-based positions, and the date kind as GBK text from kKindTexts. Reading
 * starts from a given fresh profile and overwrites a field only when its stored value is valid, so
 * bad or missing keys keep the fresh values.
 */
#include "settings/basic_info.h"

#include <array>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

struct KindText {
  BirthDateKind kind;
  std::string_view text;
};
// Each kind's stored text, which is matched when reading and written when saving.
constexpr std::array<KindText, 4> kKindTexts = {{
    {BirthDateKind::kGregorian, "\xB9\xAB\xC0\xFA"},        // 公历
    {BirthDateKind::kLunar, "\xC5\xA9\xC0\xFA"},            // 农历
    {BirthDateKind::kDueDate, "\xD4\xA4\xB2\xFA\xC6\xDA"},  // 预产期
    {BirthDateKind::kUnknown, "\xCE\xB4\xD6\xAA"},          // 未知
}};

// A stored list position as the value it selects (position + 1), or
// nothing outside the list.
std::optional<int> StoredPosition(const std::string& stored, int count) {
  // Example with count 12: "3" gives 4, "11" gives 12, and "12" gives nothing.
  if (stored.empty()) return std::nullopt;
  const long long position = LeadingNumber(stored);
  // The digit check rejects signs, spaces and trailing text such as "3a", whatever LeadingNumber
  // returned.
  if (stored.find_first_not_of("0123456789") != std::string::npos || position >= count) return std::nullopt;
  return static_cast<int>(position) + 1;
}

}  // namespace

std::string DateKindText(BirthDateKind kind) {
  for (const KindText& k : kKindTexts)
    if (k.kind == kind) return std::string(k.text);
  // A kind missing from kKindTexts is written as an empty value.
  return {};
}

BabyProfile ReadBabyProfile(const SettingsStore& store, const BabyProfile& fresh) {
  const auto file = store.ServerIni();
  BabyProfile profile = fresh;
  profile.surname = ReadValue(file, kSectionCommon, kKeySurname);

  const std::string year = ReadValue(file, kSectionCommon, kKeyYear);
  // Without a stored year, the month, day and hour are not read, and the date kind gets no lunar
  // default.
  const bool dated = !year.empty();
  if (dated) {
    // A year outside 1 to 99999 keeps the fresh profile's year.
    if (const long long y = LeadingNumber(year); y > 0 && y < 100000)
      profile.birth.year = static_cast<int>(y);
    if (auto month = StoredPosition(ReadValue(file, kSectionCommon, kKeyMonth), kMonthCount))
      profile.birth.month = *month;
    if (auto day = StoredPosition(ReadValue(file, kSectionCommon, kKeyDay), kDayCount))
      profile.birth.day = *day;
    const std::string hour = ReadValue(file, kSectionCommon, kKeyHour);
    // An empty hour means "no hour" and clears it; an invalid hour keeps the fresh one.
    if (hour.empty()) {
      profile.birth.hour.reset();
    } else if (auto h = StoredPosition(hour, kHourCount)) {
      profile.birth.hour = *h;
    }
  }

  const std::string sex = ReadValue(file, kSectionCommon, kKeySex);
  // Any value other than "1" or "2", including an empty one, leaves the sex unset.
  profile.sex = sex == "1"   ? std::optional(SexCode::Boy)
                : sex == "2" ? std::optional(SexCode::Girl)
                             : std::nullopt;
  const std::string length = ReadValue(file, kSectionCommon, kKeyNameLength);
  profile.length = length == "1"   ? std::optional(NameLengthCode::OneChar)
                   : length == "2" ? std::optional(NameLengthCode::TwoChars)
                                   : std::nullopt;

  const std::string kind = ReadValue(file, kSectionCommon, kKeyDateKind);
  bool kindFound = false;
  for (const KindText& k : kKindTexts) {
    if (kind == k.text) {
      profile.birth.kind = k.kind;
      kindFound = true;
    }
  }
  // A dated profile whose kind text matches nothing reads as lunar; an undated one keeps the fresh
  // kind.
  if (!kindFound && dated) profile.birth.kind = BirthDateKind::kLunar;
  return profile;
}

bool WriteBabyProfile(const SettingsStore& store, const BabyProfile& profile) {
  const BabyBirth& b = profile.birth;
  // The inverse of StoredPosition: month 4 is written as "3".
  const auto position = [](int value) { return std::to_string(value - 1); };
  // An unset sex or length is written as "1", and year 0 as an empty value, so reading it back
  // gives an undated profile.
  return WriteValues(store.ServerIni(), kSectionCommon,
                     {{std::string(kKeySurname), profile.surname},
                      {std::string(kKeyYear), b.year > 0 ? std::to_string(b.year) : std::string()},
                      {std::string(kKeyMonth), position(b.month)},
                      {std::string(kKeyDay), position(b.day)},
                      {std::string(kKeyHour), b.hour ? position(*b.hour) : std::string()},
                      {std::string(kKeySex), profile.sex == SexCode::Girl ? "2" : "1"},
                      {std::string(kKeyNameLength), profile.length == NameLengthCode::TwoChars ? "2" : "1"},
                      {std::string(kKeyDateKind), DateKindText(b.kind)}});
}

// Failed, and any value not listed, gives the save-failure text.
std::string SaveBasicInfoMessage(SaveBasicInfoResult result) {
  switch (result) {
    case SaveBasicInfoResult::Incomplete:
      return BuiltinText(TextRole::BasicInfoIncomplete);
    case SaveBasicInfoResult::Saved:
      return BuiltinText(TextRole::BasicInfoSaved);
    case SaveBasicInfoResult::Failed:
      break;
  }
  return BuiltinText(TextRole::BasicInfoSaveFailed);
}

}  // namespace qorvel
