// The encryption of the name-pool file: single DES in ECB mode over a
// length-prefixed, zero-padded text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvel {

// The DES key of a key text: its bytes XORed into 8 bytes (byte i into
// position i mod 8), then the bits of each byte reversed.
std::array<std::uint8_t, 8> FoldPoolKey(std::string_view keyText);

// Encrypts: a 4-byte little-endian length, the text, zero bytes up to a
// multiple of 8; every 8-byte block encrypted on its own.
std::string EncryptPoolData(std::string_view plain, std::string_view keyText);

// Decrypts; the empty text when the data is no positive multiple of 8 bytes
// or the length prefix n does not fit (n > 0, n <= size - 4, size < n + 12).
std::string DecryptPoolData(std::string_view data, std::string_view keyText);

// The same with the built-in key text.
std::string EncryptPoolData(std::string_view plain);
std::string DecryptPoolData(std::string_view data);

}  // namespace qorvel
