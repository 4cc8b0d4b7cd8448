/*
 * Reads and rewrites INI-style profile files whose text is kept as GBK bytes. A read loads the
 * whole file (up to kSettingsFileLimit), splits it into lines that keep their trailing "\r", and
 * uses Locate to find the first section of the wanted name and the key inside it. Every write goes
 * through UpdateFileLocked with a callback that turns the content read under the lock into the new
 * content. WithEntry rebuilds that content line by line, so several entries can be applied in turn
 * to one buffer and land in a single replacement.
 */
#include "settings/settings_store.h"

#include <vector>

#include "base/files.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"

namespace qorvel {
namespace {

// Only ASCII letters are folded, so the GBK bytes of section and key names must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) { return AsciiLower(a) == AsciiLower(b); }

// Blanks and tabs go from both ends, a "\r" only from the end.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One line of a profile file, without its line break.
struct Line {
  std::string_view text;
  // The section name when the line opens a section.
  bool IsSection(std::string_view& name) const {
    std::string_view t = TrimSpaces(text);
    // Anything after the first "]" is ignored: "[main] ; note" names the section "main".
    if (t.size() < 2 || t.front() != '[') return false;
    std::size_t close = t.find(']');
    if (close == std::string_view::npos) return false;
    name = TrimSpaces(t.substr(1, close - 1));
    return true;
  }
  // The key and value when the line is an entry.
  bool IsEntry(std::string_view& key, std::string_view& value) const {
    std::string_view t = text;
    // The "\r" that SplitLines keeps on the line is dropped here so it never ends up in the value.
    if (!t.empty() && t.back() == '\r') t.remove_suffix(1);
    std::string_view lead = TrimSpaces(t);
    // Lines starting with ";" or "#" after blanks are comments, and a line without "=" is not an
    // entry either.
    if (lead.empty() || lead.front() == ';' || lead.front() == '#') return false;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = TrimSpaces(t.substr(0, eq));
    // The value is not trimmed: "key = v " yields " v ".
    value = t.substr(eq + 1);
    // A line such as "=x" has an empty key and is not an entry.
    return !key.empty();
  }
};

// The lines of a profile file; each keeps its "\r" (when it had one), so a
// rewrite leaves the other lines byte for byte as they were.
std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  ForEachLine(content, [&](std::string_view line, int) {
    // This arithmetic needs the view from ForEachLine to point into `content`. For "a\r\nb", the
    // line "a" ends at offset 1, content[1] is "\r", and the stored view becomes "a\r".
    const std::size_t end = static_cast<std::size_t>(line.data() - content.data()) + line.size();
    const bool cr = end < content.size() && content[end] == '\r';
    lines.push_back({std::string_view(line.data(), line.size() + (cr ? 1 : 0))});
  });
  return lines;
}

// Where a key stands in a file: the line of its section (or -1) and its own
// line (or -1), and the last non-blank line of the section.
struct Position {
  int sectionLine = -1;
  int keyLine = -1;
  int lastLineOfSection = -1;
};

// The scan stops at the key or at the next section header after the matching one. Lines before any
// header belong to no section, and a later section with the same name is never looked at.
Position Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Position pos;
  bool inSection = false;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    std::string_view name, k, v;
    if (lines[i].IsSection(name)) {
      if (inSection) break;  // the first section of that name is the one read
      inSection = EqualsNoCase(name, section);
      if (inSection) pos.sectionLine = pos.lastLineOfSection = i;
      continue;
    }
    if (!inSection) continue;
    // Blank lines are not counted, so a new entry goes after the section's last written line and
    // before any blank lines that trail it.
    if (!TrimSpaces(lines[i].text).empty()) pos.lastLineOfSection = i;
    if (lines[i].IsEntry(k, v) && EqualsNoCase(k, key)) {
      pos.keyLine = i;
      break;
    }
  }
  return pos;
}

// The stored value of a key in a file's content, nothing when missing.
std::optional<std::string_view> FindValue(std::string_view content, std::string_view section,
                                          std::string_view key) {
  const std::vector<Line> lines = SplitLines(content);
  const Position pos = Locate(lines, section, key);
  // This covers both a missing section and a missing key.
  if (pos.keyLine < 0) return std::nullopt;
  std::string_view k, value;
  lines[pos.keyLine].IsEntry(k, value);
  return value;
}

std::string ReadLimited(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view fallback, std::size_t limit) {
  // A file that is missing, unreadable or over the size limit gives no content, and so the
  // fallback.
  const auto content = ReadWholeFile(file, kSettingsFileLimit);
  const auto value = content ? FindValue(*content, section, key) : std::nullopt;
  // A limit of std::string::npos keeps the whole value. With kSettingsValueLimit, a 20000-byte
  // value comes back as its first 10239 bytes.
  return std::string(value ? value->substr(0, limit) : fallback);
}

}  // namespace

std::string ReadValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                      std::string_view fallback) {
  return ReadLimited(file, section, key, fallback, kSettingsValueLimit);
}

std::string ReadWholeValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                           std::string_view fallback) {
  return ReadLimited(file, section, key, fallback, std::string::npos);
}

long long ReadNumber(const std::filesystem::path& file, std::string_view section, std::string_view key) {
  return LeadingNumber(ReadValue(file, section, key));
}

namespace {

// The content with `key` = `value` in `section` (see WriteValue).
std::string WithEntry(std::string_view content, std::string_view section, std::string_view key,
                      std::string_view value) {
  // Line breaks become blanks so the entry stays on one line: "a\nb" is stored as "a b".
  std::string clean(value);
  for (char& c : clean) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  const std::string entry = std::string(key) + "=" + clean;
  const std::vector<Line> lines = SplitLines(content);
  const Position pos = Locate(lines, section, key);

  std::string out;
  out.reserve(content.size() + entry.size() + section.size() + 8);
  auto appendLine = [&out](std::string_view text) {
    out.append(text);
    out.push_back('\n');
  };
  // Every line is written back with "\n". A last line that had no break gains one, and "\r\n"
  // lines keep their "\r" before the new "\n".
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (i == pos.keyLine) {
      appendLine(entry);
      continue;
    }
    appendLine(lines[i].text);
    // When the section exists but the key does not, the entry follows lastLineOfSection. In a
    // section with only its header, that is the header line itself.
    if (pos.keyLine < 0 && i == pos.lastLineOfSection) appendLine(entry);
  }
  // When there is no section, one is appended at the end, after a blank line if the text does not
  // already end with one. "x=1" becomes "x=1\n\n[sec]\nkey=v\n".
  if (pos.sectionLine < 0) {
    if (!out.empty() && !TrimSpaces(lines.back().text).empty()) out.push_back('\n');
    appendLine("[" + std::string(section) + "]");
    appendLine(entry);
  }
  return out;
}

}  // namespace

bool WriteValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                std::string_view value, FileProblem* problem) {
  return WriteValues(file, section, {{std::string(key), std::string(value)}}, problem);
}

bool WriteValues(const std::filesystem::path& file, std::string_view section, const SettingsEntries& entries,
                 FileProblem* problem) {
  // Each entry is applied to the output of the one before, so a key listed twice ends with its
  // last value. The callback always returns content, and all entries go out in one replacement.
  return UpdateFileLocked(
      file, kSettingsFileLimit,
      [&](const std::string& content) -> std::optional<std::string> {
        std::string out = content;
        for (const auto& [key, value] : entries) out = WithEntry(out, section, key, value);
        return out;
      },
      problem);
}

bool UpdateValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 const std::function<std::string(const std::string& stored)>& change, FileProblem* problem) {
  return UpdateFileLocked(
      file, kSettingsFileLimit,
      [&](const std::string& content) -> std::optional<std::string> {
        // `change` sees the whole stored value, uncut by the read limit, and "" for a missing key.
        // Its result is written even when it equals the stored value.
        return WithEntry(content, section, key,
                         change(std::string(FindValue(content, section, key).value_or(""))));
      },
      problem);
}

bool UpdateValues(const std::filesystem::path& file, std::string_view section,
                  const std::vector<std::string>& keys,
                  const std::function<void(std::vector<std::string>& values)>& change, FileProblem* problem) {
  return UpdateFileLocked(
      file, kSettingsFileLimit,
      [&](const std::string& content) -> std::optional<std::string> {
        std::vector<std::string> values;
        for (const auto& key : keys) values.emplace_back(FindValue(content, section, key).value_or(""));
        // This copy is what each changed value is compared against.
        const std::vector<std::string> before = values;
        change(values);
        std::string out = content;
        for (std::size_t i = 0; i < keys.size(); ++i) {
          // A value left as it was keeps its line as it stands (a missing key
          // stays missing).
          if (values[i] != before[i]) out = WithEntry(out, section, keys[i], values[i]);
        }
        return out;
      },
      problem);
}

SettingsStore::SettingsStore(std::filesystem::path runDirectory) : runDirectory_(std::move(runDirectory)) {}

std::filesystem::path SettingsStore::ServerIni() const { return runDirectory_ / "server.ini"; }

std::filesystem::path SettingsStore::SkinConfig() const { return runDirectory_ / "Skin" / "config.ini"; }

}  // namespace qorvel
