/*
 * Turns a raw request path into a file to send. ResolveSitePath decodes the path and tries each
 * UTF-8 reading of the bytes. It splits a reading into segments and refuses "..", backslashes and
 * hidden names before the disk is touched. ResolveReading then asks PlaceInSite, which resolves
 * symbolic links and checks that the result still lies under the root. The result starts at 404,
 * and the first reading that gives anything else wins.
 */
#include "publisher/request_path.h"

#include <algorithm>

#include "base/gbk_text.h"

namespace qorvel::publisher {

namespace fs = std::filesystem;

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Compares element by element, so root /srv/site holds /srv/site/a but not /srv/sitex, since
// "sitex" differs from "site". PlaceInSite passes canonical paths, so no ".." element can step
// back out.
bool IsWithin(const fs::path& root, const fs::path& p) {
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end();
}

// The file a path inside the root stands for: the path itself, or a folder's
// index.htm. Sets status 200, 301, 403 or leaves 404.
void ResolveReading(const fs::path& root, const std::vector<std::string>& segments, bool trailingSlash,
                    std::string_view rawPath, Resolution& out) {
  fs::path candidate = root;
  for (const auto& s : segments) candidate /= fs::path(s);
  fs::path real;
  Placement place = PlaceInSite(root, candidate, real);
  if (place == Placement::Folder) {
    if (!trailingSlash) {
      out.status = 301;
      // One leading "/" only: "//news/" would name the host "news".
      std::string_view path = rawPath;
      while (path.size() > 1 && path[1] == '/') path.remove_prefix(1);
      // Built from the still-encoded rawPath, so the escapes the client sent come back unchanged;
      // "/docs" redirects to "/docs/".
      out.redirect = std::string(path) + "/";
      return;
    }
    // The folder's index.htm is placed again, so an index.htm that is a link leading outside the
    // root still gives 403.
    place = PlaceInSite(root, real / "index.htm", real);
  } else if (place == Placement::File && trailingSlash) {
    return;  // "/page.htm/" names no folder
  }
  if (place == Placement::Outside) {
    out.status = 403;
  } else if (place == Placement::File) {
    out.status = 200;
    out.file = real;
  }
}

}  // namespace

// canonical fails for a path that does not exist, so a missing file or a dangling link reads as
// Missing. The root check runs on the resolved path, before any status is taken.
Placement PlaceInSite(const fs::path& canonicalRoot, const fs::path& path, fs::path& real) {
  std::error_code ec;
  real = fs::canonical(path, ec);
  if (ec) return Placement::Missing;
  if (!IsWithin(canonicalRoot, real)) return Placement::Outside;
  const fs::file_status st = fs::status(real, ec);
  if (ec) return Placement::Missing;
  if (fs::is_directory(st)) return Placement::Folder;
  return fs::is_regular_file(st) ? Placement::File : Placement::Other;
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      const char b = static_cast<char>(hi * 16 + lo);
      // A decoded NUL makes the whole text invalid, and so does a raw one below.
      if (b == '\0') return std::nullopt;
      out.push_back(b);
      i += 2;
    } else if (c == '\0') {
      return std::nullopt;
    } else if (c == '+' && plusAsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string PercentEncode(std::string_view bytes, bool keepSlash) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    // Every other byte, each byte of a multibyte character included, becomes "%" and two uppercase
    // hex digits; a blank, 0x20, becomes "%20".
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/');
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // The lead byte sets the sequence length and the payload bits. Each continuation byte must match
  // 10xxxxxx and adds six bits. C0, C1 and F5 upward are refused as lead bytes.
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    unsigned cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Refuses three- and four-byte overlongs, values past U+10FFFF and UTF-16 surrogates; for
    // example, E0 80 80 decodes to 0 and fails here.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

std::vector<std::string> Utf8Readings(std::string_view bytes) {
  std::vector<std::string> out;
  if (IsValidUtf8(bytes)) out.emplace_back(bytes);
  auto asGbk = GbkToUtf8(bytes);
  if (asGbk && (out.empty() || *asGbk.text != out.front())) out.push_back(*asGbk.text);
  return out;
}

std::vector<std::string> GbkReadings(std::string_view bytes) {
  std::vector<std::string> out;
  if (IsValidUtf8(bytes)) {
    if (auto g = Utf8ToGbk(bytes)) out.push_back(*g.text);
  }
  if (GbkToUtf8(bytes) && std::find(out.begin(), out.end(), bytes) == out.end()) out.emplace_back(bytes);
  return out;
}

Resolution ResolveSitePath(const fs::path& canonicalRoot, std::string_view rawPath) {
  Resolution out;
  const auto decoded = PercentDecode(rawPath);
  if (!decoded || decoded->empty() || decoded->front() != '/') {
    out.status = 400;
    return out;
  }
  // Decoding comes before splitting, so "%2F" separates segments like "/", and a final "%2F"
  // counts as a trailing slash.
  const bool trailingSlash = decoded->back() == '/';
  for (const auto& reading : Utf8Readings(*decoded)) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    // Empty and "." segments are dropped, so "/a//./b/" gives a and b. The "<=" lets the text
    // after the last "/" be read as a segment.
    while (start <= reading.size()) {
      std::size_t end = reading.find('/', start);
      if (end == std::string::npos) end = reading.size();
      std::string seg = reading.substr(start, end - start);
      start = end + 1;
      if (seg.empty() || seg == ".") continue;
      if (seg == ".." || seg.find('\\') != std::string::npos) {
        out.status = 403;
        return out;
      }
      if (seg.front() == '.') {
        out.status = 404;
        return out;
      }
      segments.push_back(std::move(seg));
    }
    // A reading that finds nothing leaves out at 404, and the next reading is tried.
    ResolveReading(canonicalRoot, segments, trailingSlash, rawPath, out);
    if (out.status != 404) return out;
  }
  return out;
}

}  // namespace qorvel::publisher
