#pragma once
// Whether a picture file decodes from its first to its last row: a PNG or JPEG cut short or
// damaged inside its data fails, though its header may still read well.
#include <string>

class PictureCheck {
  public:
    // Decoding works one row at a time; wider pictures are refused.
    static constexpr unsigned kMaxWidth = 16384;
    static constexpr unsigned kMaxHeight = 16384;

    // True for a PNG or JPEG that decodes whole; WebP and TIFF, which nothing here decodes,
    // are taken by their signature. False for anything else.
    static bool decodesWhole(const std::string& path);
};
