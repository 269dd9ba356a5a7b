// The colour markup of interface texts: <color=#RRGGBB>..</color> or <color=#RRGGBBAA>..,
// nested; any other tag is plain text.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

// A piece of text in one colour within one line, or the break between two lines.
struct TextRun {
    std::string_view text;  // points into the parsed text
    Color color;
    bool lineBreak = false;
};

class MarkupParser {
  public:
    // The runs in reading order. A marked colour keeps its own alpha times the base's, so
    // fading a text fades its coloured words too. Valid until the next Parse.
    const std::vector<TextRun>& Parse(std::string_view text, const Color& base);

  private:
    std::vector<TextRun> runs_;
    std::vector<Color> colors_;  // the open colours, the base first
};
