#pragma once
// A rectangle filled with a colour or a picture: plain, rounded or capsule-shaped, with the
// picture drawn whole or nine-sliced so that corners keep their size.

#include <string>

#include "platform/Graphic.h"

namespace Platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };
    enum class Shape { Rect, Rounded, Capsule };

    std::string sprite;     // resource path of a picture ("art/button"); empty: colour only
    Type type = Type::Simple;
    float sliceBorder = 0;  // sliced: border width in source pixels (same on every side)
    Shape shape = Shape::Rect;
    float cornerRadius = 0; // rounded: radius in reference units
    bool preserveAspect = false;
};

} // namespace Platform
