#pragma once
// A picture named the way layouts and widgets name them: a frame of a loaded sprite sheet,
// else a file. Widgets draw through it.
#include <string>

#include "engine/Types.h"

namespace engine {

class Renderer;
class Texture2D;

struct Picture {
    Texture2D* texture = nullptr;
    Rect region;  // in the texture as stored
    bool rotated = false;
    Rect trimmed;  // where the region lies in the untrimmed picture (y up)
    Size size;     // untrimmed
    explicit operator bool() const { return texture != nullptr; }
};

// False for an empty name or a picture that neither a sheet nor a file provides.
bool findPicture(const std::string& name, Picture& out);
// The picture stretched over rect (node space).
void drawPicture(Renderer* renderer, const AffineTransform& t, const Picture& picture,
                 const Rect& rect, const Color4B& color);

}  // namespace engine
