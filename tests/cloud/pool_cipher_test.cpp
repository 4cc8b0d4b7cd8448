/*
 * Tests the pool cipher. FoldPoolKey reduces a key text to eight bytes. EncryptPoolData lays out a
 * four-byte length, the data and zero padding to a multiple of eight, then encrypts the result
 * block by block, and DecryptPoolData reverses this. The last test checks the output against the
 * openssl command-line tool using DES in ECB mode; it is skipped where the tool or its DES support
 * is absent.
 */
#include "cloud/pool_cipher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/files.h"
#include "support/temp_dir.h"

namespace qorvel {
namespace {

TEST(PoolCipher, FoldsTheKeyTextAndReversesTheBits) {
  // Byte 0 takes 'A' ^ 'I' ^ 'Q' = 0x59 (0101 1001), reversed 1001 1010.
  const auto folded = FoldPoolKey("ABCDEFGHIJKLMNOPQ");
  const std::array<std::uint8_t, 8> expected = {0x9A, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x18};
  EXPECT_EQ(folded, expected);
}

// The output size is the length prefix plus the data, rounded up to whole 8-byte blocks: n = 5
// gives (5 + 4 + 7) / 8 * 8 = 16, n = 4 gives 8, and n = 12 gives 16. Decrypting with a different
// key of the same length must not give the input back.
TEST(PoolCipher, RoundTripsAndLaysOutLengthAndPadding) {
  std::mt19937 rng(17);
  for (std::size_t n : {1u, 3u, 4u, 5u, 8u, 12u, 100u, 4096u}) {
    std::string plain(n, '\0');
    for (char& c : plain) c = static_cast<char>(rng());
    const std::string data = EncryptPoolData(plain, "key-text-17-bytes");
    EXPECT_EQ(data.size(), (n + 4 + 7) / 8 * 8) << n;
    EXPECT_EQ(DecryptPoolData(data, "key-text-17-bytes"), plain) << n;
    EXPECT_NE(DecryptPoolData(data, "another-key-text!"), plain) << n;
  }
  EXPECT_EQ(DecryptPoolData(EncryptPoolData("abc")), "abc");  // the built-in key
}

// Every malformed input decrypts to an empty string; none of them raises an error.
TEST(PoolCipher, RejectsDataOfTheWrongShape) {
  const std::string key = "key-text-17-bytes";
  const std::string data = EncryptPoolData("hello, pools", key);
  EXPECT_EQ(DecryptPoolData("", key), "");
  EXPECT_EQ(DecryptPoolData(data.substr(0, data.size() - 1), key), "");  // not a multiple of 8
  EXPECT_EQ(DecryptPoolData(EncryptPoolData("", key), key), "");         // length 0
  // A length prefix beyond the data, and one far below it (size >= n + 12).
  EXPECT_EQ(DecryptPoolData(data.substr(0, 8), key), "");
  // Appending a 16-byte ciphertext gives 32 bytes against a length of 12, which reaches 12 + 12 =
  // 24.
  EXPECT_EQ(DecryptPoolData(data + EncryptPoolData(std::string(8, 'x'), key), key), "");
}

// The same block through OpenSSL's DES, an implementation of its own.
TEST(PoolCipher, AgreesWithOpenSsl) {
  if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl here";
  const std::string key = "QorvelNamePool-17";
  const std::string plain = "\xC3\xFB\xBF\xE2[2026.12]";  // some GBK bytes
  const std::string data = EncryptPoolData(plain, key);

  // The reference input is built by hand: the length as four bytes with the lowest first, then the
  // text, then zeros up to a multiple of eight.
  std::string block;
  const auto n = static_cast<std::uint32_t>(plain.size());
  for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>(n >> (8 * i)));
  block += plain;
  block.resize((block.size() + 7) / 8 * 8, '\0');
  const testing::TempDir dir("des");
  const auto in = dir.Write("in", block);
  const auto out = dir / "out";
  char hex[17];
  const auto folded = FoldPoolKey(key);
  // The folded key goes to openssl as 16 hex digits. Each snprintf call with size 3 writes two
  // digits plus a terminator, and the last terminator lands in hex[16].
  for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02X", folded[i]);
  // -nopad is used because padding is already done above, and -K passes the raw key so no password
  // derivation takes place.
  const std::string command = "openssl enc -des-ecb -provider legacy -provider default -nopad -K " +
                              std::string(hex) + " -in " + in.string() + " -out " + out.string() +
                              " 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl has no DES here";
  EXPECT_EQ(ReadWholeFile(out).value_or(""), data);
}

}  // namespace
}  // namespace qorvel
