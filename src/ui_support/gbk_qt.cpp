#include "ui_support/gbk_qt.h"

#include "base/gbk_text.h"

namespace qorvel {

QString FromGbk(std::string_view gbk) {
  if (auto utf8 = GbkToUtf8(gbk)) return QString::fromStdString(*utf8.text);
  // Convert character by character so that only the damaged bytes are lost.
  QString out;
  for (std::string_view ch : SplitChars(gbk)) {
    if (auto piece = GbkToUtf8(ch)) {
      out += QString::fromStdString(*piece.text);
    } else {
      out += QChar::ReplacementCharacter;
    }
  }
  return out;
}

std::optional<std::string> ToGbk(const QString& text) {
  auto converted = Utf8ToGbk(text.toStdString());
  if (!converted) return std::nullopt;
  return std::move(*converted.text);
}

QString FirstCharacterOutsideGbk(const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QString ch = text.mid(i, length);
    if (!ToGbk(ch)) return ch;
    i += length;
  }
  return {};
}

}  // namespace qorvel
