#include "ui_support/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <initializer_list>

namespace qorvel {
namespace {

// The first of `wanted` that is installed, else any face with simplified
// Chinese glyphs.
QString ChineseFace(std::initializer_list<const char*> wanted) {
  const QStringList families = QFontDatabase::families();
  for (const char* family : wanted) {
    const QString name = QString::fromUtf8(family);
    if (families.contains(name)) return name;
  }
  for (const QString& family : families) {
    if (QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese)) return family;
  }
  return {};
}

}  // namespace

bool IsFontInstalled(const QString& family) { return QFontDatabase::families().contains(family); }

QString InterfaceFontFamily() {
  return ChineseFace({"微软雅黑", "Noto Sans CJK SC", "Source Han Sans SC", "Noto Sans SC",
                      "WenQuanYi Micro Hei", "Droid Sans Fallback"});
}

QString SerifFontFamily() {
  return ChineseFace({"宋体", "Noto Serif CJK SC", "Source Han Serif SC", "Noto Serif SC"});
}

}  // namespace qorvel
