#include "appearance/skin_settings.h"

#include <algorithm>
#include <system_error>

#include "base/gbk_text.h"

namespace qorvel {

namespace fs = std::filesystem;

SkinFolders SkinFoldersOf(const SettingsStore& store) {
  SkinFolders folders;
  folders.skin = store.RunDirectoryPath() / fs::path(std::string(kSkinFolderName));
  folders.pictures = folders.skin / fs::path(std::string(kPictureSkinFolderName));
  folders.colours = folders.skin / fs::path(std::string(kColourSkinFolderName));
  return folders;
}

std::string ColourSkinFileName(SkinColour colour) { return std::to_string(colour & 0xFFFFFF) + ".PNG"; }

fs::path ColourSkinPath(const SettingsStore& store, SkinColour colour) {
  return SkinFoldersOf(store).colours / ColourSkinFileName(colour);
}

fs::path StoredSkinPath(const SettingsStore& store) {
  const std::string stored = ReadValue(store.SkinConfig(), kSkinPictureSection, kSkinPictureKey);
  if (stored.empty()) return {};
  ConversionResult utf8 = GbkToUtf8(stored);
  if (!utf8) return {};
  return fs::path(*utf8.text);
}

bool StoreSkinPath(const SettingsStore& store, const fs::path& path) {
  ConversionResult gbk = Utf8ToGbk(path.string());
  if (!gbk) return false;
  return WriteValue(store.SkinConfig(), kSkinPictureSection, kSkinPictureKey, *gbk.text);
}

std::string StoredOpacityText(const SettingsStore& store) {
  return ReadValue(store.SkinConfig(), kOpacitySection, kOpacityKey, std::to_string(kFullOpacity));
}

namespace {

// The stored value in hundredths: "229.5" reads 22950; only the leading
// digits and the first two digits after a point count.
long long OpacityHundredths(std::string_view text) {
  long long hundredths = std::min<long long>(LeadingNumber(text), 1'000'000) * 100;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits > 0 && digits < text.size() && text[digits] == '.') {
    const std::string_view fraction = text.substr(digits + 1);
    if (fraction.size() >= 1 && fraction[0] >= '0' && fraction[0] <= '9')
      hundredths += (fraction[0] - '0') * 10;
    if (fraction.size() >= 2 && fraction[0] >= '0' && fraction[0] <= '9' && fraction[1] >= '0' &&
        fraction[1] <= '9') {
      hundredths += fraction[1] - '0';
    }
  }
  return std::clamp<long long>(hundredths, 0, kFullOpacity * 100LL);
}

}  // namespace

int OpacityFromText(std::string_view text) {
  return std::max(kLowestOpacity, static_cast<int>(OpacityHundredths(text) / 100));
}

int SliderPositionFromText(std::string_view text) {
  // f = integer part of (value / 255 x 100) = hundredths / 255, exactly.
  const int f = static_cast<int>(OpacityHundredths(text) / kFullOpacity);
  return std::clamp(100 - f + 1, kSliderFirstPosition, kSliderLastPosition);
}

Transparency TransparencyAt(int position) {
  Transparency t;
  t.position = std::clamp(position, kSliderFirstPosition, kSliderLastPosition);
  t.percent = t.position - 1;
  // 255 - percent / 100 x 255 = 255 x (100 - percent) / 100, kept in hundredths.
  const int hundredths = kFullOpacity * (100 - t.percent);
  t.opacity = hundredths / 100;
  t.storedText = std::to_string(hundredths / 100);
  const int fraction = hundredths % 100;
  if (fraction != 0) {
    t.storedText += '.';
    t.storedText += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) t.storedText += static_cast<char>('0' + fraction % 10);
  }
  return t;
}

bool StoreTransparency(const SettingsStore& store, const Transparency& transparency) {
  return WriteValue(store.SkinConfig(), kOpacitySection, kOpacityKey, transparency.storedText);
}

std::string FreeFileName(const fs::path& folder, std::string_view wanted) {
  const fs::path name{std::string(wanted)};
  std::error_code ec;
  if (!fs::exists(folder / name, ec)) return name.string();
  const std::string stem = name.stem().string();
  const std::string extension = name.extension().string();
  for (int n = 2;; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
    if (!fs::exists(folder / candidate, ec)) return candidate;
  }
}

}  // namespace qorvel
