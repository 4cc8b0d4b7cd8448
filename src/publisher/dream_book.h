// The dream interpretations the server looks up. The keywords they must
// cover are the program's own (pages/dream_lookup.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvel::publisher {

struct DreamEntry {
  std::string keyword;         // GBK, may hold "、" (小孩、婴儿)
  std::string interpretation;  // GBK
};

class DreamBook {
 public:
  DreamBook() = default;
  explicit DreamBook(std::vector<DreamEntry> entries) : entries_(std::move(entries)) {}

  // Reads "keyword|interpretation" lines (GBK); blank lines and lines
  // starting with "#" are skipped, as are lines without a bar or with an
  // empty side.
  static DreamBook Parse(std::string_view gbkText);
  // The text Parse reads.
  std::string Compose() const;

  // The entries a typed subject finds (GBK, blanks around it ignored): the
  // keyword equal to it first, then every keyword of which it is one
  // "、"-separated part. A subject starting with 梦见 or 梦到 that finds
  // nothing is tried again without them.
  std::vector<const DreamEntry*> Lookup(std::string_view subject) const;

  const std::vector<DreamEntry>& entries() const { return entries_; }

 private:
  std::vector<DreamEntry> entries_;
};

}  // namespace qorvel::publisher
