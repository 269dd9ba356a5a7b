#include "platform/TextFit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/AssetJson.h"
#include "platform/Log.h"
#include "platform/UIMarkup.h"

namespace {
constexpr int kReferencePx = 64;  // measured at this size and scaled: widths grow linearly

// The game's font at the reference size; its own hold on the font library, so the engine's
// shutdown does not pull it away. Opened once for the process: measuring changes nothing in it.
TTF_Font* ReferenceFont() {
    static TTF_Font* font = [] {
        if (TTF_Init() != 0) {
            Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
            return static_cast<TTF_Font*>(nullptr);
        }
        const std::string path =
            AssetJson::Load("config/fonts.json")
                .value("default", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        TTF_Font* f = TTF_OpenFont(path.c_str(), kReferencePx);
        if (!f) Log::Error("Cannot open font " + path + ": " + TTF_GetError());
        return f;
    }();
    return font;
}

std::string Plain(std::string_view markup) {
    MarkupParser parser;
    std::string plain;
    for (const TextRun& run : parser.Parse(markup, Color{1, 1, 1, 1}))
        if (!run.lineBreak) plain += run.text;
    return plain;
}

// Line breaks replace spaces in text, so lines stays one more than the number of '\n' in it.
struct Wrapped {
    std::string text;
    float widest = 0;
    int lines = 1;
};

// Greedy word wrap of the markup text at a width; hard line breaks are kept.
Wrapped Wrap(std::string_view text, float fontSize, float width) {
    Wrapped out;
    size_t lineStart = 0;  // in out.text
    size_t lastSpace = std::string::npos;
    auto widthOf = [&](size_t from, size_t to) {
        return TextFit::LineWidth(Plain(std::string_view(out.text).substr(from, to - from)),
                                  fontSize);
    };
    // Runs one step past the end, where a pretended '\n' closes the last line without being added
    // to the text.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char c = end ? '\n' : text[i];
        if (c == ' ' || c == '\n') {
            // The word just ended: break before it when the line got too wide.
            if (widthOf(lineStart, out.text.size()) > width && lastSpace != std::string::npos) {
                // Overwriting the space keeps the length, so later indices stay valid. A word too
                // wide on its own has no space to break at and stays whole, which makes Fit try a
                // smaller size.
                out.text[lastSpace] = '\n';
                ++out.lines;
                out.widest = std::max(out.widest, widthOf(lineStart, lastSpace));
                lineStart = lastSpace + 1;
            }
            // The space is appended below, at this index. A hard break clears it, so no later
            // break reaches back into a finished line.
            lastSpace = c == ' ' ? out.text.size() : std::string::npos;
            if (c == '\n') {
                out.widest = std::max(out.widest, widthOf(lineStart, out.text.size()));
                if (!end) {
                    out.text += '\n';
                    ++out.lines;
                    lineStart = out.text.size();
                }
                continue;
            }
        }
        out.text += c;
    }
    return out;
}
}  // namespace

namespace TextFit {

float LineWidth(std::string_view plain, float fontSize) {
    TTF_Font* font = ReferenceFont();
    if (!font || plain.empty()) return 0;
    int w = 0, h = 0;
    const std::string s(plain);
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w * fontSize / kReferencePx;
}

float LineHeight(float fontSize) {
    TTF_Font* font = ReferenceFont();
    // Without a font a line counts as fontSize high and, in LineWidth, 0 wide.
    return font ? TTF_FontHeight(font) * fontSize / kReferencePx : fontSize;
}

FittedText Fit(std::string_view text, float fontSize, Vec2 box, float minScale) {
    FittedText fit{std::string(text), fontSize, {0, 0}, true};
    if (box.x <= 0 || box.y <= 0 || text.empty()) return fit;
    const float smallest = std::clamp(minScale, 0.05f, 1.f);
    // With minScale 0.88 the tries are 1, 0.95, 0.9 and 0.88; the last is returned even when it
    // does not fit.
    for (float scale = 1;; scale = std::max(smallest, scale - 0.05f)) {
        const float size = fontSize * scale;
        // The padding shrinks with the size: a box 100 wide leaves 96 at size 20 and 98 at size
        // 10.
        const float room = box.x - 2 * kSidePadding * size;
        const Wrapped w = Wrap(text, size, room);
        fit = {w.text, size, {w.widest, w.lines * LineHeight(size)}, true};
        fit.fits = w.widest <= room && fit.extent.y <= box.y;
        if (fit.fits || scale <= smallest) return fit;
    }
}

}  // namespace TextFit
