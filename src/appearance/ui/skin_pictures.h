// The pictures of the skins: the built-in ones, colour-skin pictures, and
// reading and writing skin files. Shared by the start-up and the skin window.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <filesystem>

#include "appearance/skin_settings.h"

namespace qorvel {

// A file-system path as a QString and back (the file system's names are UTF-8).
QString PathText(const std::filesystem::path& path);
std::filesystem::path PathOf(const QString& text);

// The built-in default skin picture: its bytes (as written to
// "默认皮肤.jpg") and the decoded picture.
QByteArray DefaultPictureBytes();
QImage DefaultPicture();
// The picture the preview shows at either end of the list, inviting the user
// to add a picture.
QImage AddPicturePlaceholder();

// The 100 x 100 picture of a colour skin.
QImage ColourSkinPicture(SkinColour colour);
// Writes the colour-skin file, replacing an existing one whole. False when
// it could not be written.
bool WriteColourSkin(const std::filesystem::path& file, SkinColour colour);
// Writes the default picture to `file` when it is missing. False when it is
// missing and could not be written.
bool EnsureDefaultPicture(const std::filesystem::path& file);
// Writes `bytes` to `file` whole, or leaves no file behind.
bool WriteWholeFile(const std::filesystem::path& file, const QByteArray& bytes);

// The picture of a skin file; a null image when it cannot be read.
QImage LoadSkinPicture(const std::filesystem::path& file);
// True when the file's bytes equal the built-in default picture.
bool IsDefaultPicture(const std::filesystem::path& file);

}  // namespace qorvel
