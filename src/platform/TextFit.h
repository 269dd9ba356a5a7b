// How an interface text sits in its box: words wrap at the box's width and, where the box is
// still too small, the size shrinks until the text fits. Measured with the game's font, so
// drawing and layout checks agree on where every line ends.
#pragma once

#include <string>
#include <string_view>

#include "platform/Math.h"

struct FittedText {
    std::string text;    // the text with line breaks where its words wrap (markup kept)
    float fontSize = 0;  // canvas units: the text's own size or less
    Vec2 extent{0, 0};   // the drawn block's width and height
    bool fits = true;    // false when even the smallest size leaves it out of its box
};

namespace TextFit {
// The room kept free at each side of a text's box, as a part of the font size.
inline constexpr float kSidePadding = 0.1f;

// Wraps and shrinks a text (with colour markup) to a box of canvas units; the size goes down
// to minScale times fontSize at the least. A box of no width leaves the text as it is.
FittedText Fit(std::string_view text, float fontSize, Vec2 box, float minScale);
// The width of one line of plain text and the height of a line, in canvas units.
float LineWidth(std::string_view plain, float fontSize);
float LineHeight(float fontSize);
}  // namespace TextFit
