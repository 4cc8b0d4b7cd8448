// The edge between the core's GBK texts and Qt's strings. Windows convert
// here and nowhere else.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace qorvel {

// A GBK text as a QString. Bytes that are not GBK show as U+FFFD, so a
// damaged stored value is still visible instead of vanishing.
QString FromGbk(std::string_view gbk);

// A QString as GBK, or nothing when the text holds a character that GBK
// lacks (the caller tells the user which text could not be taken).
std::optional<std::string> ToGbk(const QString& text);

// The first character of `text` that GBK lacks, or the empty string.
QString FirstCharacterOutsideGbk(const QString& text);

}  // namespace qorvel
