#include "base/gbk_text.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace qorvel {
namespace {

// One conversion descriptor per direction and thread: iconv_open is far more
// costly than a conversion of a short text.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  ConversionResult Convert(std::string_view in, const char* fromName) {
    ConversionResult result;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      result.error = "the text conversion is not available on this system";
      return result;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t written = 0;
    while (srcLeft > 0) {
      char* dst = out.data() + written;
      std::size_t dstLeft = out.size() - written;
      std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      written = out.size() - dstLeft;
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      std::size_t offset = in.size() - srcLeft;
      result.error = std::string(errno == EINVAL ? "incomplete " : "invalid or unconvertible ") + fromName +
                     " text at byte " + std::to_string(offset);
      return result;
    }
    out.resize(written);
    result.text = std::move(out);
    return result;
  }

 private:
  iconv_t cd_;
};

}  // namespace

ConversionResult Utf8ToGbk(std::string_view utf8) {
  thread_local Converter converter("GBK", "UTF-8");
  return converter.Convert(utf8, "UTF-8");
}

ConversionResult GbkToUtf8(std::string_view gbk) {
  thread_local Converter converter("UTF-8", "GBK");
  return converter.Convert(gbk, "GBK");
}

std::string Gbk(std::string_view utf8) {
  auto r = Utf8ToGbk(utf8);
  return r.text ? std::move(*r.text) : std::string();
}

std::string Utf8(std::string_view gbk) {
  auto r = GbkToUtf8(gbk);
  return r.text ? std::move(*r.text) : std::string();
}

std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) ++n;
  return n;
}

std::vector<std::string_view> SplitChars(std::string_view text) {
  std::vector<std::string_view> chars;
  chars.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = CharLengthAt(text, i);
    chars.push_back(text.substr(i, len));
    i += len;
  }
  return chars;
}

std::size_t FindAligned(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
  const std::size_t last = text.size() - needle.size();
  const char first = needle[0];
  for (std::size_t i = from; i <= last; i += CharLengthAt(text, i)) {
    if (text[i] == first && text.compare(i, needle.size(), needle) == 0) return i;
  }
  return std::string_view::npos;
}

std::vector<std::string_view> SplitAligned(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  if (separator.empty()) {
    if (!text.empty()) pieces.push_back(text);
    return pieces;
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t hit = FindAligned(text, separator, start);
    if (hit == std::string_view::npos) break;
    pieces.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string ReplaceAligned(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (from.empty()) return std::string(text);
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    std::size_t hit = FindAligned(text, from, start);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(start, hit - start));
    out.append(to);
    start = hit + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  // Leading blanks: step over whole characters from the start.
  std::size_t begin = 0;
  while (begin < text.size()) {
    if (text[begin] == ' ') {
      begin += 1;
    } else if (text.substr(begin, 2) == kFullWidthBlank) {
      begin += 2;
    } else {
      break;
    }
  }
  // Trailing blanks: the end of the last non-blank character, found by a
  // forward scan so that a trail byte is never mistaken for a blank.
  std::size_t end = begin;
  for (std::size_t i = begin; i < text.size();) {
    std::size_t len = CharLengthAt(text, i);
    bool blank = (len == 1 && text[i] == ' ') || (len == 2 && text.substr(i, 2) == kFullWidthBlank);
    i += len;
    if (!blank) end = i;
  }
  return text.substr(begin, end - begin);
}

namespace {

std::string ShiftAsciiLetters(std::string_view text, char first, char to) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); i += CharLengthAt(out, i)) {
    if (out[i] >= first && out[i] <= first + ('z' - 'a')) out[i] = static_cast<char>(out[i] - first + to);
  }
  return out;
}

}  // namespace

std::string AsciiLower(std::string_view text) { return ShiftAsciiLetters(text, 'A', 'a'); }

std::string AsciiUpper(std::string_view text) { return ShiftAsciiLetters(text, 'a', 'A'); }

long long LeadingNumber(std::string_view text) {
  long long value = 0;
  for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (value > (LLONG_MAX - digit) / 10) return LLONG_MAX;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace qorvel
