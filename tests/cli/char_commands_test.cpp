/*
 * Runs the char command through RunChar and checks its exact stdout and exit codes. A single
 * character prints a fixed set of fields, either as one JSON object or as key-value lines, and a
 * longer text prints one entry per character. Bad arguments must exit with kExitBadInput, name the
 * problem on stderr and print nothing on stdout.
 */
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "support/cli_run.h"

namespace qorvel::cli {
namespace {

// Puts the command word first, so each case lists only the arguments that follow it.
CliRun RunChar(std::vector<std::string> args) {
  args.insert(args.begin(), "char");
  return RunCapture(args);
}

TEST(CharCommand, PrintsTheFactsOfOneCharacter) {
  CliRun json = RunChar({"刘", "--json"});
  EXPECT_EQ(json.code, kExitOk);
  EXPECT_EQ(json.out,
            "{\"text\":\"刘\",\"numerologyStrokes\":15,\"modernStrokes\":6,\"element\":\"金\","
            "\"pinyin\":\"liu\",\"traditional\":\"劉\",\"meaning\":null}\n");
  // In plain output a missing meaning still prints its key on a bare line, where JSON gives null.
  CliRun plain = RunChar({"嗜"});
  EXPECT_EQ(plain.code, kExitOk);
  EXPECT_EQ(
      plain.out,
      "text 嗜\nnumerologyStrokes 13\nmodernStrokes 13\nelement 空\npinyin shi\ntraditional 嗜\nmeaning\n");
}

TEST(CharCommand, ATraditionalFormShowsTheFactsOfItsSimplifiedForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"楊",
       "text 楊\nnumerologyStrokes 13\nmodernStrokes 7\nelement 木\npinyin yang\ntraditional 楊\nmeaning\n"},
      {"建",
       "text 建\nnumerologyStrokes 9\nmodernStrokes 8\nelement 木\npinyin jian\ntraditional 建\n"
       "meaning 建造、建立，也指提出主张；寓意有所建树\n"},
  };
  for (const auto& [text, facts] : cases) {
    const CliRun r = RunChar({text});
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_EQ(r.out, facts);
  }
}

TEST(CharCommand, ListsEachCharacterOfALongerText) {
  // A non-Han character is still listed, with zero strokes, element 空, an empty pinyin and itself
  // as its traditional form.
  CliRun json = RunChar({"王a", "--json"});
  EXPECT_EQ(json.code, kExitOk);
  EXPECT_EQ(
      json.out,
      "{\"text\":\"王a\",\"characters\":["
      "{\"text\":\"王\",\"numerologyStrokes\":4,\"modernStrokes\":4,\"element\":\"土\",\"pinyin\":\"wang\","
      "\"traditional\":\"王\",\"meaning\":null},"
      "{\"text\":\"a\",\"numerologyStrokes\":0,\"modernStrokes\":0,\"element\":\"空\",\"pinyin\":\"\","
      "\"traditional\":\"a\",\"meaning\":null}]}\n");
  // In plain output, blocks for successive characters are separated by one blank line, seen here
  // as the two newlines before text 华.
  CliRun plain = RunChar({"晓华"});
  EXPECT_NE(plain.out.find("traditional 曉\nmeaning 天刚亮，也指知道、明白；寓意通情达理\n\ntext 华\n"
                           "numerologyStrokes 14\n"),
            std::string::npos)
      << plain.out;
}

TEST(CharCommand, RejectsBadInputWithExitCode2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "give one text"},   {{"王", "李"}, "give one text"}, {{""}, "empty"},
      {{"\xE7\x8E"}, "UTF-8"}, {{"\xF0\x9F\x98\x80"}, "GBK"},   {{"王", "--bogus"}, "unknown option"},
  };
  // Every refusal must leave stdout empty, so no partial output reaches a caller.
  for (const Case& c : cases) {
    CliRun r = RunChar(c.args);
    EXPECT_EQ(r.code, kExitBadInput) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
}  // namespace qorvel::cli
