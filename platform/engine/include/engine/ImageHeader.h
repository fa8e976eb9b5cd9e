#pragma once
// The pixel size of a picture file read from its header (PNG and JPEG), without decoding it.
#include <string>

#include "engine/Types.h"

namespace engine {

// False when the file cannot be read or is neither a PNG nor a JPEG with a frame header.
bool readImageSize(const std::string& fullPath, Size& size);

}  // namespace engine
