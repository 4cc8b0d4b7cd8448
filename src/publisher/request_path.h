// Request targets of the publisher's server: percent-decoding, the readings
// of a decoded text (UTF-8 or GBK), and the file a path names inside the
// site folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::publisher {

// Decodes %XX escapes (either case). Nothing when a "%" is not followed by
// two hexadecimal digits or when a byte decodes to NUL. With plusAsSpace
// (query values), "+" reads as a blank. Other bytes, raw ones of 0x80 and
// above included, stay as they are.
std::optional<std::string> PercentDecode(std::string_view text, bool plusAsSpace = false);

// Percent-encodes every byte but ASCII letters, digits and "-._~" (and "/"
// when keepSlash).
std::string PercentEncode(std::string_view bytes, bool keepSlash = false);

// True for well-formed UTF-8 (no overlong forms, surrogates or values beyond
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The UTF-8 texts decoded bytes may stand for, most likely first: the bytes
// themselves when they are valid UTF-8, then their reading as GBK when that
// converts and differs. A web view sends UTF-8, the program's HTTP client
// GBK; the two seldom overlap, and when they do both readings are tried.
std::vector<std::string> Utf8Readings(std::string_view bytes);

// The same readings, each as GBK text (readings GBK cannot hold are left
// out).
std::vector<std::string> GbkReadings(std::string_view bytes);

// Where a path lies once every symbolic link in it is followed.
enum class Placement { Missing, Outside, Folder, File, Other };

// Places `path` against the canonical site root; `real` receives its
// canonical form when it exists. Every file the server opens is checked
// here first.
Placement PlaceInSite(const std::filesystem::path& canonicalRoot, const std::filesystem::path& path,
                      std::filesystem::path& real);

// What a request path names in the site folder.
struct Resolution {
  int status = 404;            // 200, 301 (a folder without its "/"), 400, 403 or 404
  std::filesystem::path file;  // for 200: the file to send
  std::string redirect;        // for 301: the path with "/" appended (still encoded)
};

// Resolves the raw (still percent-encoded) path of a request target against
// the canonical site root. Malformed escapes give 400; a ".." segment, or a
// file that lies outside the root once symbolic links are followed, 403;
// hidden names (starting with "."), missing files and a file asked for
// with a trailing "/" 404. A folder serves its index.htm.
Resolution ResolveSitePath(const std::filesystem::path& canonicalRoot, std::string_view rawPath);

}  // namespace qorvel::publisher
