// The program's built-in paths of the surname documents and the site's own
// layout must agree, or 姓氏起源 finds nothing.
#include <gtest/gtest.h>

#include "base/builtin_texts.h"
#include "publisher/site_layout.h"

namespace qorvel::publisher {
namespace {

TEST(ProgramPathsTest, SurnameDocumentsAreWhereTheProgramLooks) {
  EXPECT_EQ(BuiltinText(TextRole::SurnameListPath), kSurnameList);
  EXPECT_EQ(BuiltinText(TextRole::SurnameAllPagePath), kAllSurnamesPage);
  EXPECT_EQ(BuiltinText(TextRole::SurnameSearchPrefix), kSurnameSearchPrefix);
  EXPECT_TRUE(kSurnameSearchSuffix.empty());  // the program adds nothing after a searched surname
  // The search the server answers is the prefix's path under the knowledge folder.
  const std::string prefix(kSurnameSearchPrefix);
  EXPECT_EQ("/" + std::string(kKnowledgeFolder) + prefix.substr(0, prefix.find('?')), kSurnameSearch);
}

}  // namespace
}  // namespace qorvel::publisher
