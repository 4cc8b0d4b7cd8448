/*
 * Runs the generate, source, nicknames and poem-names commands against small pool texts built in
 * the fixture. SetUp composes one pool text with ComposePoolText and writes it twice, once plain
 * and once through EncryptPoolFile, so the tests can check that both forms load alike. The tests
 * check counts and surnames of drawn names, the tone and source fields of the JSON output, and
 * that two runs over a large pool draw mostly different names. They also check that each bad input
 * exits with kExitBadInput, names its cause and prints nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "base/bar_list.h"
#include "base/files.h"
#include "base/gbk_text.h"
#include "cli/cli.h"
#include "cloud/pool_file.h"
#include "generation/pool_text.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace qorvel::cli {
namespace {

namespace fs = std::filesystem;

class GenerationCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NamePools pools;
    pools.Get(PoolKind::BoyOneChar) = Gbk("明|强|浩");
    pools.Get(PoolKind::GirlOneChar) = Gbk("婷|月");
    pools.Get(PoolKind::BoyTwoChar) = Gbk("子轩|浩然|明月|思远|俊熙");
    pools.Get(PoolKind::GirlTwoChar) = Gbk("欣怡|明月|诗涵");
    pools.Get(PoolKind::Nickname) = Gbk("宝宝|小米|月儿|乐乐");
    // Both files hold this same text with version 1; one is written plain, the other encrypted.
    const std::string text = ComposePoolText("1", pools);
    WriteFileAtomically(plain_, text);
    WriteFileAtomically(encrypted_, EncryptPoolFile(text));
  }
  qorvel::testing::TempDir temp_{"cli-gen"};
  const fs::path& dir_ = temp_.path();
  std::string plain_ = (dir_ / "pools.txt").string();
  std::string encrypted_ = (dir_ / "pools.qnp").string();
};

TEST_F(GenerationCommandsTest, GeneratesFromPlainOrEncryptedPools) {
  for (const std::string& pools : {plain_, encrypted_}) {
    const CliRun r = RunCapture(
        {"generate", "--pools", pools, "--surname", "李", "--sex", "2", "--length", "2", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // --sex 2 with --length 2 draws from the girls' two-character pool, which holds three names,
    // so all three appear.
    EXPECT_EQ(j["given"].size(), 3u);
    for (const auto& n : j["names"]) EXPECT_EQ(n.get<std::string>().rfind("李", 0), 0u);
  }
  const CliRun fixed = RunCapture({"generate", "--pools", plain_, "--surname", "王", "--sex", "1", "--length",
                                   "2", "--fixed3", "远", "--elements2", "火"});  // 思 is 火
  // --elements2 constrains the full name's second character, 思 here, and 思远 is the only boys' name
  // that fits together with --fixed3, so exactly one line results.
  EXPECT_EQ(fixed.out, "王思远\n");
  // Each line is 王 plus one character, 3 + 3 UTF-8 bytes, and a newline, so two lines take 2 * (6
  // + 1) bytes.
  EXPECT_EQ(RunCapture({"generate", "--pools", plain_, "--surname", "王", "--sex", "1", "--length", "1",
                        "--limit", "2"})
                .out.size(),
            2 * (6 + 1));
}

TEST_F(GenerationCommandsTest, GenerateJsonCarriesTonesAndSources) {
  const CliRun r =
      RunCapture({"generate", "--pools", plain_, "--surname", "王", "--sex", "1", "--length", "2", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  // source, tones and meaning are arrays parallel to given, with one entry per drawn name.
  ASSERT_EQ(j["source"].size(), j["given"].size());
  ASSERT_EQ(j["tones"].size(), j["given"].size());
  ASSERT_EQ(j["meaning"].size(), j["given"].size());
  for (std::size_t i = 0; i < j["given"].size(); ++i) {
    const std::string given = j["given"][i];
    const auto& source = j["source"][i];
    // Every pool character has a meaning, so every name has its line.
    EXPECT_FALSE(j["meaning"][i].get<std::string>().empty()) << given;
    if (given == "思远") {
      EXPECT_EQ(source, (nlohmann::json{{"verse", "绵绵思远人"}, {"title", "龙池春草"}, {"poet", "李洞"}}));
      // Tones give one digit per character of the full name, surname first: 王 2, 思 1, 远 3.
      EXPECT_EQ(j["tones"][i], "2-1-3");
    } else if (given == "俊熙") {
      EXPECT_TRUE(source.is_null());  // no verse holds 俊 before 熙
    }
  }
  // With varied tones, no name of three alike: 刘 with 明阳 is 2-2-2.
  NamePools level;
  // All five pools get the same two names, so whichever pool is used, only these two are
  // candidates.
  for (int k = 0; k < 5; ++k) level.pools[k] = Gbk("明阳|思远");
  const std::string path = (dir_ / "level.txt").string();
  WriteFileAtomically(path, ComposePoolText("1", level));
  const CliRun varied = RunCapture(
      {"generate", "--pools", path, "--surname", "刘", "--sex", "1", "--length", "2", "--varied-tones"});
  EXPECT_EQ(varied.out, "刘思远\n");
}

TEST_F(GenerationCommandsTest, SourceOfAGivenName) {
  const CliRun text = RunCapture({"source", "思远"});
  ASSERT_EQ(text.code, 0) << text.err;
  // Plain output is the verse, title and poet, separated by tabs.
  EXPECT_EQ(text.out, "绵绵思远人\t龙池春草\t李洞\n");
  const CliRun json = RunCapture({"source", "梓轩", "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  EXPECT_EQ(nlohmann::json::parse(json.out), (nlohmann::json{{"given", "梓轩"}, {"source", nullptr}}));
  const CliRun one = RunCapture({"source", "明", "--json"});
  // A one-character given name can also have a source.
  EXPECT_EQ(nlohmann::json::parse(one.out)["source"]["poet"], "李白");
  // Refused inputs: no name, three characters, Latin letters, and two arguments. Each error
  // carries the command's prefix.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"source"}, {"source", "思远山"}, {"source", "ab"}, {"source", "思", "远"}}) {
    const CliRun r = RunCapture(bad);
    EXPECT_EQ(r.code, kExitBadInput) << bad.back();
    EXPECT_NE(r.err.find("qorvel-cli source:"), std::string::npos) << r.err;
  }
}

TEST_F(GenerationCommandsTest, NicknamesAndPoemNames) {
  // Of the four nicknames, kind 1 yields two rows, each with a non-empty meaning.
  const CliRun nick = RunCapture({"nicknames", "--pools", plain_, "--kind", "1", "--json"});
  ASSERT_EQ(nick.code, 0) << nick.err;
  const auto rows = nlohmann::json::parse(nick.out)["nicknames"];
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) EXPECT_FALSE(r["meaning"].get<std::string>().empty());

  const CliRun poem =
      RunCapture({"poem-names", "--pools", plain_, "--surname", "王", "--sex", "1", "--length", "2",
                  "--chars", "明月几时有，把酒问青天。", "--sort", "--json"});
  ASSERT_EQ(poem.code, 0) << poem.err;
  const auto result = nlohmann::json::parse(poem.out)["rows"];
  // The expected single row is 王明月, the only boys' two-character pool name whose characters both
  // occur in the line. Its pinyin is space-separated, without tone marks.
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0]["name"], "王明月");
  EXPECT_EQ(result[0]["pinyin"], "wang ming yue");
}

TEST_F(GenerationCommandsTest, TwoRunsDrawDifferentNames) {
  // 2,000 two-character names: two fair runs of 120 share about 7 of them.
  const std::string alphabet = Gbk(
      "子梓宇浩轩然泽睿博俊晨涵欣怡婷雨诗悦可思远明杰文天佑瑞霖阳鸿涛豪墨嘉懿鸣航熙诚哲翰宁安康乐逸辰昊彦");
  // SplitChars cuts the GBK text into one view per character.
  const std::vector<std::string_view> chars = SplitChars(alphabet);
  std::set<std::string> unique;
  for (std::string_view a : chars) {
    for (std::string_view b : chars) {
      // Ordered pairs of distinct characters are added until the set holds 2000; the alphabet
      // offers more pairs than that, so the set fills exactly, as the assert checks.
      if (a != b && unique.size() < 2000) unique.insert(std::string(a) + std::string(b));
    }
  }
  const std::vector<std::string> names(unique.begin(), unique.end());
  ASSERT_EQ(names.size(), 2000u);
  NamePools pools;
  pools.Get(PoolKind::BoyTwoChar) = JoinBarList(names);
  const std::string path = (dir_ / "large.txt").string();
  WriteFileAtomically(path, ComposePoolText("1", pools));
  auto run = [&] {
    const CliRun r = RunCapture(
        {"generate", "--pools", path, "--surname", "王", "--sex", "1", "--length", "2", "--limit", "120"});
    EXPECT_EQ(r.code, 0) << r.err;
    std::set<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    // 120 distinct lines per run shows that --limit 120 draws without repeats.
    EXPECT_EQ(lines.size(), 120u);
    return lines;
  };
  const std::set<std::string> first = run(), second = run();
  std::size_t shared = 0;
  for (const auto& n : second) shared += first.count(n);
  // 40 lies far above the expected overlap, so a fair draw passes with a wide margin, while runs
  // that repeat their draw fail.
  EXPECT_LT(shared, 40u);
}

TEST_F(GenerationCommandsTest, APoolTextWithoutTheNeededPoolIsRefusedByName) {
  struct Case {
    PoolKind missing;
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {PoolKind::BoyTwoChar,
       {"generate", "--surname", "王", "--sex", "1", "--length", "2"},
       "boys' two-character"},
      {PoolKind::GirlOneChar,
       {"generate", "--surname", "王", "--sex", "2", "--length", "1"},
       "girls' one-character"},
      {PoolKind::Nickname, {"nicknames", "--kind", "0"}, "nicknames"},
      {PoolKind::GirlTwoChar,
       {"poem-names", "--surname", "王", "--sex", "2", "--length", "2", "--chars", "明月"},
       "girls' two-character"},
  };
  for (const Case& c : cases) {
    NamePools pools;
    // All five pools get two names, and then the pool under test is emptied.
    for (int k = 0; k < 5; ++k) pools.pools[k] = Gbk("明月|思远");
    pools.Get(c.missing) = c.missing == PoolKind::BoyTwoChar ? Gbk("||") : "";  // no names either way
    const std::string path = (dir_ / "lacking.txt").string();
    WriteFileAtomically(path, ComposePoolText("1", pools));
    std::vector<std::string> args = c.args;
    // --pools and its path go right after the command word.
    args.insert(args.begin() + 1, {"--pools", path});
    const CliRun r = RunCapture(args);
    EXPECT_EQ(r.code, kExitBadInput) << c.named;
    // The error must name the empty pool in words.
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.named;
    // The other pools still serve.
    if (c.missing == PoolKind::BoyTwoChar) {
      EXPECT_EQ(
          RunCapture({"generate", "--pools", path, "--surname", "王", "--sex", "2", "--length", "2"}).code,
          kExitOk);
    }
  }
}

// Each refusal says why: the pools argument that is no readable file, the
// surname character that has no stroke data.
TEST_F(GenerationCommandsTest, NamesWhatIsWrongWithPoolsOrSurname) {
  const std::string fifo = (dir_ / "fifo").string();
  // Opening a FIFO for reading waits for a writer, so the command must refuse it by type before
  // reading, or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir_.string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"generate", "--pools", folder, "--surname", "王", "--sex", "1", "--length", "2"},
       folder + " is a folder"},
      {{"generate", "--pools", fifo, "--surname", "王", "--sex", "1", "--length", "2"},
       fifo + " is not a regular file"},
      {{"nicknames", "--pools", folder, "--kind", "0"}, folder + " is a folder"},
      {{"poem-names", "--pools", fifo, "--surname", "王", "--sex", "1", "--length", "2", "--chars", "明月"},
       fifo + " is not a regular file"},
      {{"generate", "--pools", plain_, "--surname", "王a", "--sex", "1", "--length", "2"},
       "the surname holds 'a'"},
      {{"generate", "--pools", plain_, "--surname", "氵", "--sex", "1", "--length", "2"},
       "the surname holds '氵'"},
      {{"poem-names", "--pools", plain_, "--surname", "a", "--sex", "1", "--length", "2", "--chars", "明月"},
       "the surname holds 'a'"},
  };
  // The surname cases show that the refusal quotes the character lacking stroke data, whether it
  // is a Latin letter or a CJK character.
  for (const Case& c : cases) {
    const CliRun r = RunCapture(c.args);
    EXPECT_EQ(r.code, kExitBadInput) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
}

TEST_F(GenerationCommandsTest, RejectsBadInput) {
  // Each case breaks one thing: missing --pools, sex 3, an empty or three-character surname,
  // element 风, limit 0, a missing pool file, a source file that is not a pool text, kind 4 or no
  // kind, and poem-names with no --chars or with only punctuation.
  const std::vector<std::vector<std::string>> bad = {
      {"generate", "--surname", "王", "--sex", "1", "--length", "2"},
      {"generate", "--pools", plain_, "--surname", "王", "--sex", "3", "--length", "2"},
      {"generate", "--pools", plain_, "--surname", "", "--sex", "1", "--length", "2"},
      {"generate", "--pools", plain_, "--surname", "欧阳王", "--sex", "1", "--length", "2"},
      {"generate", "--pools", plain_, "--surname", "王", "--sex", "1", "--length", "2", "--elements2", "风"},
      {"generate", "--pools", plain_, "--surname", "王", "--sex", "1", "--length", "2", "--limit", "0"},
      {"generate", "--pools", (dir_ / "none").string(), "--surname", "王", "--sex", "1", "--length", "2"},
      {"generate", "--pools", __FILE__, "--surname", "王", "--sex", "1", "--length", "2"},
      {"nicknames", "--pools", plain_, "--kind", "4"},
      {"nicknames", "--pools", plain_},
      {"poem-names", "--pools", plain_, "--surname", "王", "--sex", "1", "--length", "2"},
      {"poem-names", "--pools", plain_, "--surname", "王", "--sex", "1", "--length", "2", "--chars", "，。"},
  };
  // args.back() identifies the failing case in the message.
  for (const auto& args : bad) EXPECT_EQ(RunCapture(args).code, kExitBadInput) << args.back();
}

}  // namespace
}  // namespace qorvel::cli
