#include "appearance/ui/startup_skin.h"

#include <system_error>

#include "appearance/skin_settings.h"
#include "appearance/ui/skin_pictures.h"
#include "settings/settings_store.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The picture of `file`, or `fallback` when it cannot be read.
QImage PictureOr(const fs::path& file, const QImage& fallback) {
  QImage picture = LoadSkinPicture(file);
  return picture.isNull() ? fallback : picture;
}

}  // namespace

StartupSkin PrepareStartupSkin(const SettingsStore& store) {
  const SkinFolders folders = SkinFoldersOf(store);
  for (const fs::path& folder : {folders.skin, folders.pictures, folders.colours}) {
    std::error_code ec;
    fs::create_directory(folder, ec);  // an existing folder is left alone
  }

  StartupSkin skin;
  std::error_code ec;
  if (!fs::exists(store.SkinConfig(), ec)) {
    // First start: the default picture skin, fully opaque.
    const fs::path picture = folders.pictures / std::string(kDefaultPictureName);
    if (WriteWholeFile(picture, DefaultPictureBytes())) {
      StoreSkinPath(store, picture);
      skin.path = PathText(picture);
    }
    // A failed write only means the next start reads the default, which is the same value.
    static_cast<void>(
        WriteValue(store.SkinConfig(), kOpacitySection, kOpacityKey, std::to_string(kFullOpacity)));
    skin.picture = skin.path.isEmpty() ? DefaultPicture() : PictureOr(picture, DefaultPicture());
  } else {
    const fs::path stored = StoredSkinPath(store);
    if (IsFile(stored)) {
      skin.path = PathText(stored);
      skin.picture = PictureOr(stored, DefaultPicture());
    } else {
      // The stored skin is gone: the default colour skin takes its place.
      const fs::path colour = folders.colours / ColourSkinFileName(kDefaultSkinColour);
      if (WriteColourSkin(colour, kDefaultSkinColour)) {
        StoreSkinPath(store, colour);
        skin.path = PathText(colour);
      }
      skin.picture = PictureOr(colour, ColourSkinPicture(kDefaultSkinColour));
    }
  }
  skin.opacity = OpacityFromText(StoredOpacityText(store));
  return skin;
}

}  // namespace qorvel
