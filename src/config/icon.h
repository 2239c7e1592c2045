#pragma once

#include <span>

namespace config {

// A straight-alpha RGBA image, rows top to bottom.
struct Icon {
  int width = 0;
  int height = 0;
  std::span<const unsigned char> rgba;
};

extern const unsigned char kDefaultIconRgba[32 * 32 * 4];

inline Icon default_window_icon() { return Icon{32, 32, kDefaultIconRgba}; }

}  // namespace config
