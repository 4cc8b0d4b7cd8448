// The site builder: turns the sources (the repository's data/ folder) into
// the folder the server serves.
//
//   <sources>/reference/parenting_titles.txt, naming_titles.txt   titles
//   <sources>/site/articles/parenting/NN.txt, naming.txt           bodies
//   <sources>/site/surnames.txt, dreams.txt                        surnames, dreams
//   <sources>/site/pages/**                                        pages, style sheet, pictures
//   <sources>/site/tutorials/<page>.htm, videos/<page>.webm        tutorial texts and videos
//   <sources>/pools/*.txt, version.txt                             the name pools
//   <sources>/../docs/*.png                                        the program's screenshots
//
// Missing content is reported and gives no page; the rest still builds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "generation/name_pools.h"

namespace qorvel::publisher {

struct BuildOptions {
  std::filesystem::path sources;               // the data/ folder
  std::filesystem::path out;                   // replaced as a whole at the end
  std::string base = "http://127.0.0.1:8641";  // the server's address, as the program reaches it
};

struct BuildReport {
  bool ok = false;
  std::string error;                  // why nothing was written (ok false)
  std::vector<std::string> missing;   // content the sources lack
  std::vector<std::string> problems;  // malformed source lines, skipped
  std::vector<std::string> pending;   // tutorial videos not recorded yet (their topic is left out)
  int parentingPages = 0, parentingTitles = 0;
  int namingPages = 0, namingTitles = 0;
  int surnames = 0;
  int dreamKeywords = 0, dreamKeywordsCovered = 0;
  int videos = 0;
  std::string poolVersion;
};

BuildReport BuildSite(const BuildOptions& options);

// The tutorial videos the configuration lists, in order. Each has a page,
// tutorials/<page>.htm, that plays tutorials/videos/<page>.webm above its
// text; a topic is listed once its text and its video are in the sources.
struct Tutorial {
  std::string_view title;
  std::string_view page;
  std::string_view summary;  // one line for the list of tutorials
};
const std::vector<Tutorial>& Tutorials();

// The configuration document (GBK): the marker and every entry, 版本号 before
// 备用版本号 and 云数据库_版本号, addresses under `base`. `videos` are
// "title|address" values (UTF-8).
std::string ComposeConfigDocument(std::string_view base, std::string_view poolVersionUtf8,
                                  const std::vector<std::string>& videos);

// Reads the pool files of <sources>/pools (boys_one.txt ... nicknames.txt
// and version.txt, read as the program reads its built-in pools): the five
// pools and the version (UTF-8). False with a message when a file is missing
// or a name does not fit.
bool ReadPoolSources(const std::filesystem::path& poolsDir, NamePools& pools, std::string& version,
                     std::string& error);

}  // namespace qorvel::publisher
