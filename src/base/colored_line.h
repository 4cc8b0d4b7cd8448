// A coloured line of text as the rich-text boxes show it: the evaluation
// report, the readings and the birth chart all write their content as a list
// of these. The box appends the text and a line break; an empty text is an
// empty line.
#pragma once

#include <cstdint>
#include <string>

namespace qorvel {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct ColoredLine {
  std::string text;  // GBK, without line breaks
  Rgb color;
  bool operator==(const ColoredLine&) const = default;
};

}  // namespace qorvel
