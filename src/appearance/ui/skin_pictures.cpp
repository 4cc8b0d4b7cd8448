/*
 * Turns the skin descriptions into images and files. The built-in pictures come from embedded
 * data; if they fail to decode, a plain paper-coloured square is used instead. Colour skins are
 * painted as solid 100 x 100 squares and encoded as PNG in memory. Every file write goes through
 * WriteWholeFile. Reading decodes by content, and the default picture is recognised by comparing
 * bytes, not file names.
 */
#include "appearance/ui/skin_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <system_error>

#include "base/embedded_data.h"
#include "ui_support/palette.h"

namespace qorvel {

namespace fs = std::filesystem;

QString PathText(const fs::path& path) { return QString::fromStdString(path.string()); }

fs::path PathOf(const QString& text) { return fs::path(text.toStdString()); }

namespace {

// fromRawData keeps a pointer into the embedded bytes rather than copying them. Any change to the
// returned array makes Qt detach it into its own copy first.
QByteArray EmbeddedBytes(std::string_view resource) {
  const std::string_view bytes = EmbeddedFile(resource);
  // The embedded data lives as long as the program: no copy needed.
  return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Fallback: a 100 x 100 square in the paper colour, so callers never receive a null image from the
// built-in pictures.
QImage DecodedOrPaper(const QByteArray& bytes) {
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) {
    image = QImage(kColourSkinSide, kColourSkinSide, QImage::Format_RGB32);
    image.fill(palette::kPaper);
  }
  return image;
}

}  // namespace

QByteArray DefaultPictureBytes() { return EmbeddedBytes(kDefaultPictureResource); }

QImage DefaultPicture() { return DecodedOrPaper(DefaultPictureBytes()); }

QImage AddPicturePlaceholder() { return DecodedOrPaper(EmbeddedBytes(kPlaceholderResource)); }

QImage ColourSkinPicture(SkinColour colour) {
  QImage image(kColourSkinSide, kColourSkinSide, QImage::Format_RGB32);
  image.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  return image;
}

// QSaveFile writes to a temporary file and only replaces the target on commit. A short write
// cancels it, so the old file, if any, is left intact.
bool WriteWholeFile(const fs::path& file, const QByteArray& bytes) {
  QSaveFile out(PathText(file));
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

// Encoding into memory first means that a failed PNG encode returns false before the disk is
// touched.
bool WriteColourSkin(const fs::path& file, SkinColour colour) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!ColourSkinPicture(colour).save(&buffer, "PNG")) return false;
  return WriteWholeFile(file, bytes);
}

// With the error_code overload, a failure to stat the file counts as "missing" and leads to a
// write attempt, not an exception.
bool EnsureDefaultPicture(const fs::path& file) {
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) return true;
  return WriteWholeFile(file, DefaultPictureBytes());
}

QImage LoadSkinPicture(const fs::path& file) {
  QFile in(PathText(file));
  if (!in.open(QIODevice::ReadOnly)) return {};
  // Decoded by content: a colour skin named .PNG may hold another format.
  return QImage::fromData(in.readAll());
}

// The size check runs first, so a file of a different length is rejected without being read. A
// file_size error also returns false.
bool IsDefaultPicture(const fs::path& file) {
  std::error_code ec;
  const QByteArray builtIn = DefaultPictureBytes();
  if (fs::file_size(file, ec) != static_cast<std::uintmax_t>(builtIn.size()) || ec) return false;
  QFile in(PathText(file));
  return in.open(QIODevice::ReadOnly) && in.readAll() == builtIn;
}

}  // namespace qorvel
