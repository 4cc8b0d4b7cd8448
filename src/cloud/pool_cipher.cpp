/*
 * Implements the name-pool cipher with Nettle's single DES. FoldPoolKey derives the 8-byte key and
 * MakeContext sets it up. The encrypt and decrypt functions frame the text with a length prefix
 * and zero padding around DES over 8-byte blocks. The one-argument overloads use the built-in key
 * text.
 */
#include "cloud/pool_cipher.h"

#include <nettle/des.h>

#include "base/builtin_texts.h"

namespace qorvel {
namespace {

// Mirrors the bit order: 0x01 becomes 0x80 and 0x0C becomes 0x30.
std::uint8_t ReverseBits(std::uint8_t b) {
  std::uint8_t r = 0;
  for (int i = 0; i < 8; ++i) {
    r = static_cast<std::uint8_t>((r << 1) | (b & 1));
    b >>= 1;
  }
  return r;
}

des_ctx MakeContext(std::string_view keyText) {
  const std::array<std::uint8_t, 8> key = FoldPoolKey(keyText);
  des_ctx ctx;
  // A weak key is still a key: the context is set up all the same.
  des_set_key(&ctx, key.data());
  return ctx;
}

}  // namespace

std::array<std::uint8_t, 8> FoldPoolKey(std::string_view keyText) {
  std::array<std::uint8_t, 8> key{};
  // In a 10-byte text, bytes 8 and 9 are XORed into positions 0 and 1 on top of bytes 0 and 1.
  for (std::size_t i = 0; i < keyText.size(); ++i) key[i % 8] ^= static_cast<std::uint8_t>(keyText[i]);
  for (auto& b : key) b = ReverseBits(b);
  return key;
}

std::string EncryptPoolData(std::string_view plain, std::string_view keyText) {
  const std::uint32_t n = static_cast<std::uint32_t>(plain.size());
  std::string block;
  block.reserve(plain.size() + 12);
  for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  block.append(plain);
  // A 10-byte text gives 14 bytes with the prefix, padded to 16. The reserved 12 bytes cover the
  // prefix plus at most 7 padding bytes.
  block.resize((block.size() + 7) / 8 * 8, '\0');
  des_ctx ctx = MakeContext(keyText);
  std::string out(block.size(), '\0');
  des_encrypt(&ctx, block.size(), reinterpret_cast<std::uint8_t*>(out.data()),
              reinterpret_cast<const std::uint8_t*>(block.data()));
  return out;
}

std::string DecryptPoolData(std::string_view data, std::string_view keyText) {
  const std::size_t size = data.size();
  if (size == 0 || size % 8 != 0) return {};
  des_ctx ctx = MakeContext(keyText);
  std::string plain(size, '\0');
  des_decrypt(&ctx, size, reinterpret_cast<std::uint8_t*>(plain.data()),
              reinterpret_cast<const std::uint8_t*>(data.data()));
  std::uint64_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(plain[i])) << (8 * i);
  // With 16 bytes of data, only n from 5 to 12 passes. An n of 4 or less would have fitted in a
  // single block.
  if (n == 0 || n > size - 4 || size >= n + 12) return {};
  return plain.substr(4, static_cast<std::size_t>(n));
}

std::string EncryptPoolData(std::string_view plain) {
  return EncryptPoolData(plain, BuiltinText(TextRole::PoolFileKey));
}

std::string DecryptPoolData(std::string_view data) {
  return DecryptPoolData(data, BuiltinText(TextRole::PoolFileKey));
}

}  // namespace qorvel
