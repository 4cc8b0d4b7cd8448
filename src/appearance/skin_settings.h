// The skins: where their files live, how Skin/config.ini names them, the
// colour values of the colour skins and the arithmetic of the transparency
// slider. No Qt here; the windows in ui/ draw and show what this describes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/settings_store.h"

namespace qorvel {

// Skin/config.ini (GBK): the current skin picture and the window opacity.
inline constexpr std::string_view kSkinPictureSection = "\xC6\xA4\xB7\xF4\xC4\xBF\xC2\xBC";  // 皮肤目录
inline constexpr std::string_view kSkinPictureKey = "\xC4\xBF\xC2\xBC";                      // 目录
inline constexpr std::string_view kOpacitySection = "\xB4\xB0\xBF\xDA\xCD\xB8\xC3\xF7\xB6\xC8";  // 窗口透明度
inline constexpr std::string_view kOpacityKey = "\xCD\xB8\xC3\xF7\xB6\xC8";                      // 透明度

// Folder and file names on disk (UTF-8, as the file system spells them).
inline constexpr std::string_view kSkinFolderName = "Skin";
inline constexpr std::string_view kPictureSkinFolderName = "图片皮肤";
inline constexpr std::string_view kColourSkinFolderName = "纯色皮肤";
inline constexpr std::string_view kDefaultPictureName = "默认皮肤.jpg";
// A thumbnail cache some file managers leave in picture folders; never a skin.
inline constexpr std::string_view kThumbnailCacheName = "Thumbs.db";

// The built-in pictures (paths under data/).
inline constexpr std::string_view kDefaultPictureResource = "skins/default_skin.jpg";
inline constexpr std::string_view kPlaceholderResource = "skins/add_picture.png";

struct SkinFolders {
  std::filesystem::path skin;      // <run directory>/Skin
  std::filesystem::path pictures;  // <run directory>/Skin/图片皮肤
  std::filesystem::path colours;   // <run directory>/Skin/纯色皮肤
};
SkinFolders SkinFoldersOf(const SettingsStore& store);

// Colours are 24-bit values in the order 0x00BBGGRR.
using SkinColour = std::uint32_t;
constexpr int RedOf(SkinColour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(SkinColour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(SkinColour c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr SkinColour ColourOf(int red, int green, int blue) {
  return static_cast<SkinColour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The colour skin of a fresh install and of a lost skin picture.
inline constexpr SkinColour kDefaultSkinColour = 0xFF8080;
// The ten preset swatches of the skin window, in their order.
inline constexpr std::array<SkinColour, 10> kPresetColours = {
    0x000000, 0x008080, 0x008000, 0x808000, 0x800000, 0xFF8080, 0x80E000, 0xC06000, 0x0060C0, 0xFF8800};
// The frame a swatch shows under the mouse.
inline constexpr SkinColour kSwatchHoverFrame = 0xFFFF00;
// The side of a colour-skin picture, in pixels.
inline constexpr int kColourSkinSide = 100;

// "<decimal value>.PNG", for example "16744576.PNG".
std::string ColourSkinFileName(SkinColour colour);
std::filesystem::path ColourSkinPath(const SettingsStore& store, SkinColour colour);

// The stored skin picture ("目录"), or an empty path when none is stored or
// the stored text is not GBK.
std::filesystem::path StoredSkinPath(const SettingsStore& store);
// Stores `path` as "目录". False when the path has a character GBK lacks or
// the file could not be written.
bool StoreSkinPath(const SettingsStore& store, const std::filesystem::path& path);

// The transparency slider runs from position 1 (0 %, opaque) to 91 (90 %).
inline constexpr int kSliderFirstPosition = 1;
inline constexpr int kSliderLastPosition = 91;
// The lowest opacity the slider gives; a hand-edited lower value would make
// the window vanish, so reading raises it to this.
inline constexpr int kLowestOpacity = 25;
inline constexpr int kFullOpacity = 255;

// The stored opacity text ("透明度", "255" when missing): its integer part,
// kept within kLowestOpacity..kFullOpacity.
std::string StoredOpacityText(const SettingsStore& store);
int OpacityFromText(std::string_view text);
// The slider position that shows a stored opacity: 100 - f + 1 with f the
// integer part of value / 255 x 100. The value's decimal fraction counts, so
// a transparency stored by the slider shows the same percent again.
int SliderPositionFromText(std::string_view text);

// What the slider at `position` means (positions past the end stop there).
struct Transparency {
  int position = kSliderFirstPosition;  // the slider position, 1..91
  int percent = 0;                      // position - 1: shown as percent + "%"
  int opacity = kFullOpacity;           // integer part of 255 - percent / 100 x 255
  std::string storedText;               // 255 - percent / 100 x 255 in decimal, "229.5" for 10 %
};
Transparency TransparencyAt(int position);
bool StoreTransparency(const SettingsStore& store, const Transparency& transparency);

// A file name in `folder` for a copy named `wanted`: `wanted` itself when
// free, else "stem (2).ext", "stem (3).ext", ... the first that is free.
std::string FreeFileName(const std::filesystem::path& folder, std::string_view wanted);

}  // namespace qorvel
