#include <algorithm>
#include <cmath>

#include "platform/EngineImpl.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/UISystem.h"

// A point of an object under a canvas, from its own units to screen pixels.
Vec2 Engine::Impl::UiScreen(const Mat4& world, const Vec2& local) {
    return Canvas::ToScreen(Vec3(world * glm::vec4(local, 0, 1)));
}

void Engine::Impl::DrawCanvases(World& world) {
    UISystem* ui = UISystem::Find(world);
    if (!ui) return;
    ui->Walk([this](const UINode& n) { DrawUiNode(n); });
    Clip({});
}

void Engine::Impl::DrawUiNode(const UINode& n) {
    const UIImage* image = LiveComponent<UIImage>(*n.object);
    const UIText* text = LiveComponent<UIText>(*n.object);
    if ((!image && !text) || n.alpha <= 0) return;
    if (n.clipped && (n.clipMax.x <= n.clipMin.x || n.clipMax.y <= n.clipMin.y)) return;
    SetUiClip(n);
    const UIRect* rect = LiveComponent<UIRect>(*n.object);
    const Vec2 size = rect ? rect->effectiveSize() : Vec2(0, 0);
    const Vec2 lo = -(rect ? rect->pivot : Vec2(0.5f, 0.5f)) * size, hi = lo + size;
    const Transform& t = n.object->transform();
    const Mat4 world = t.WorldMatrix();
    if (!Reaches(world, lo, hi, text)) return;
    const Vec3 scale = glm::max(glm::abs(t.lossyScale()), Vec3(1e-6f));
    if (image && rect) DrawUiImage(*image, world, scale, lo, hi, n.alpha);
    if (text) DrawUiText(*text, world, scale, lo, hi, n.alpha);
}

// Whether a part may draw a pixel of the frame. A part wholly outside it, waiting to slide
// in, makes no picture of its panel or its texts: on the title's first frame all of them
// are, and making them there would only keep the scene off the screen for longer. A text's
// letters may spill past its box: its fitted block, shadow and rim are counted in.
bool Engine::Impl::Reaches(const Mat4& world, Vec2 lo, Vec2 hi, const UIText* text) {
    if (text) {
        const FittedText& fit = text->Fitted();
        const Vec2 spill = fit.extent + Vec2(text->outline + 2 + fit.fontSize * 0.5f);
        lo -= spill;
        hi += spill;
    }
    Vec2 corners[4];
    UiCorners(world, lo, hi, corners);
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& c : corners) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    return high.x > 0 && high.y > 0 && low.x < Screen::width && low.y < Screen::height;
}

void Engine::Impl::SetUiClip(const UINode& n) {
    if (!n.clipped) {
        Clip({});
        return;
    }
    const Vec2 topLeft = Canvas::ToScreen({n.clipMin.x, n.clipMax.y, 0});
    const Vec2 bottomRight = Canvas::ToScreen({n.clipMax.x, n.clipMin.y, 0});
    const int x = int(std::floor(topLeft.x)), y = int(std::floor(topLeft.y));
    SDL_Rect r{x, y, std::max(1, int(std::ceil(bottomRight.x)) - x),
               std::max(1, int(std::ceil(bottomRight.y)) - y)};
    Clip(r);
}

void Engine::Impl::DrawUiImage(const UIImage& image, const Mat4& world, const Vec3& scale, Vec2 lo,
                               Vec2 hi, float alpha) {
    Color color = image.color;
    color.a *= alpha;
    const float fill = Clamp01(image.fillAmount);
    if (color.a <= 0 || fill <= 0 || hi.x <= lo.x || hi.y <= lo.y) return;
    if (image.sprite)
        DrawUiSprite(*image.sprite, image.preserveAspect, world, scale, lo, hi, fill, color);
    else
        DrawPanel(image, world, scale, lo, hi, fill, alpha);
}

void Engine::Impl::UiCorners(const Mat4& world, Vec2 lo, Vec2 hi, Vec2 out[4]) {
    const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) out[i] = UiScreen(world, corners[i]);
}

// A part at its own size (no scale tween on it or above it).
bool Engine::Impl::AtOwnSize(const Vec3& scale) {
    return std::abs(scale.x - 1) < 1e-4f && std::abs(scale.y - 1) < 1e-4f;
}

void Engine::Impl::DrawUiSprite(const Sprite& sprite, bool preserveAspect, const Mat4& world,
                                const Vec3& scale, Vec2 lo, Vec2 hi, float fill,
                                const Color& color) {
    if (preserveAspect && sprite.size.x > 0 && sprite.size.y > 0) {
        // The largest box of the sprite's shape that fits, centred.
        const Vec2 box = hi - lo, centre = (lo + hi) * 0.5f;
        const float aspect = sprite.size.x / sprite.size.y;
        const Vec2 fitted =
            box.x / box.y > aspect ? Vec2(box.y * aspect, box.y) : Vec2(box.x, box.x / aspect);
        lo = centre - fitted * 0.5f;
        hi = centre + fitted * 0.5f;
    }
    // Heights in steps of 4 pixels, so a pulsing button reuses a few pictures.
    const float pixels = (hi.y - lo.y) * Canvas::scale() * scale.y;
    const int px = std::clamp(int(std::ceil(pixels / 4)) * 4, 4, 2048);
    Vec2 corners[4];
    UiCorners(world, lo, hi, corners);
    SDL_Rect box;
    bool mirrored = false;
    if (fastPaths && UprightBox(corners, box, mirrored) && !mirrored && box.h <= 2048) {
        // At its own size the picture is made at the box's pixels; while it grows and
        // shrinks, at the stepped height, and scaled.
        int w = box.w, h = box.h;
        if (!AtOwnSize(scale)) {
            // Squashed one way (a coin turning), the picture is made at its own shape and
            // drawn squashed: made at the box's, the drawing would keep its shape and be cut.
            const float across = scale.x == scale.y ? box.w * float(px) / box.h
                                                    : float(px) * (hi.x - lo.x) / (hi.y - lo.y);
            h = px;
            w = std::max(1, int(std::lround(across)));
        }
        SDL_Texture* tex = SpriteTexture(sprite, w, h, false);
        // The picture is made at the drawing's shape, covering the box. A box of that shape
        // takes its own pixels of it; a box of another shape (a card narrower than its frame)
        // the whole picture, stretched, as triangles draw it, not a cut piece.
        // A pixel over on a side is the drawing's size rounded up.
        int madeW = 0, madeH = 0;
        const bool made = tex && SDL_QueryTexture(tex, nullptr, nullptr, &madeW, &madeH) == 0;
        if (!made || (madeW <= w + 1 && madeH <= h + 1)) madeW = w, madeH = h;
        Blit(tex, {0, 0, std::max(1, int(std::lround(madeW * fill))), madeH},
             {box.x, box.y, std::max(1, int(std::lround(box.w * fill))), box.h}, ToSdl(color));
        return;
    }
    SDL_Texture* tex = SpriteTexture(sprite, px);
    const SDL_Color col = tex ? ToSdl(color) : SDL_Color{255, 0, 255, 255};
    DrawUiQuad(tex, world, lo, {lo.x + (hi.x - lo.x) * fill, hi.y}, fill, col);
}

// A rounded panel: the border is a ring inside the rect, the fill the rest, both cut at
// the fill amount from the left. Upright, a panel without corners or border is one
// filled rect, and one at its own size a picture drawn once.
void Engine::Impl::DrawPanel(const UIImage& image, const Mat4& world, const Vec3& scale, Vec2 lo,
                             Vec2 hi, float fill, float alpha) {
    const float half = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    const float radius = std::clamp(image.radius, 0.f, half);
    const float border = std::clamp(image.borderWidth, 0.f, half);
    // Enough corner segments to look round at the radius's size on screen.
    const float radiusPixels = radius * Canvas::scale() * std::max(scale.x, scale.y);
    const int segments = std::clamp(int(radiusPixels / 2), 1, 12);
    Color inside = image.color, edge = image.borderColor;
    edge.a *= inside.a;
    Vec2 corners[4];
    UiCorners(world, lo, hi, corners);
    SDL_Rect box;
    bool mirrored = false;
    if (fastPaths && UprightBox(corners, box, mirrored) && !mirrored) {
        const int cutWidth = std::max(1, int(std::lround(box.w * fill)));
        if (radiusPixels < 0.5f && border <= 0) {
            inside.a *= alpha;
            FillRect({box.x, box.y, cutWidth, box.h}, ToSdl(inside));
            return;
        }
        if (AtOwnSize(scale)) {
            const PanelKey key{box.w,
                               box.h,
                               int(std::lround(radiusPixels * 64)),
                               int(std::lround(border * Canvas::scale() * 64)),
                               segments,
                               Pack(ToSdl(inside)),
                               Pack(ToSdl(edge))};
            if (SDL_Texture* tex =
                    PanelTexture(key, world, lo, hi, radius, border, inside, edge, box)) {
                const Uint8 a = ToSdl({1, 1, 1, alpha}).a;
                Blit(tex, {0, 0, cutWidth, box.h}, {box.x, box.y, cutWidth, box.h},
                     {255, 255, 255, a});
                return;
            }
        }
    }
    inside.a *= alpha;
    edge.a *= alpha;
    BuildPanel(lo, hi, radius, border, segments, lo.x + (hi.x - lo.x) * fill, inside, edge, world);
    if (!indices.empty())
        Triangles(nullptr, vertices.data(), int(vertices.size()), indices.data(),
                  int(indices.size()));
}

Uint32 Engine::Impl::Pack(SDL_Color c) {
    return Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
}

// The panel drawn once into a picture of its box, its colours as they are (no blending
// with what is under it: that happens when the picture is copied).
SDL_Texture* Engine::Impl::PanelTexture(const PanelKey& key, const Mat4& world, Vec2 lo, Vec2 hi,
                                        float radius, float border, const Color& inside,
                                        const Color& edge, const SDL_Rect& box) {
    auto it = panels.find(key);
    if (it != panels.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, box.w, box.h);
    if (!tex) return nullptr;
    BuildPanel(lo, hi, radius, border, key.segments, hi.x, inside, edge, world);
    for (SDL_Vertex& v : vertices) {
        v.position.x -= float(box.x);
        v.position.y -= float(box.y);
    }
    SDL_Texture* screen = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, tex);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    if (!indices.empty())
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (softwareRenderer) {
        std::vector<Uint32> pixels(size_t(box.w) * size_t(box.h));
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 box.w * 4) == 0)
            KeepPixels(tex, pixels.data(), box.w * 4, box.w, box.h);
    }
    SDL_SetRenderTarget(renderer, screen);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    panels[key] = {tex, frame};
    return tex;
}

// The panel's triangles in screen pixels, cut to x <= cut.
void Engine::Impl::BuildPanel(Vec2 lo, Vec2 hi, float radius, float border, int segments, float cut,
                              const Color& inside, const Color& edge, const Mat4& world) {
    vertices.clear();
    indices.clear();
    RoundedRect(lo, hi, radius, segments, outline);
    if (border > 0) {
        RoundedRect(lo + border, hi - border, std::max(radius - border, 0.f), segments, inner);
        if (edge.a > 0) {
            const SDL_Color bc = ToSdl(edge);
            const size_t n = outline.size();
            for (size_t i = 0; i < n; ++i) {
                const size_t k = (i + 1) % n;
                const Vec2 piece[4] = {outline[i], outline[k], inner[k], inner[i]};
                AddConvex(piece, 4, cut, bc, world);
            }
            SeparateTriangles(0);
        }
        AddConvex(inner.data(), inner.size(), cut, ToSdl(inside), world);
    } else {
        AddConvex(outline.data(), outline.size(), cut, ToSdl(inside), world);
    }
}

// The outline counter-clockwise, the same number of points for any radius, so that
// two outlines pair up point by point.
void Engine::Impl::RoundedRect(Vec2 lo, Vec2 hi, float radius, int segments,
                               std::vector<Vec2>& out) {
    out.clear();
    const Vec2 centres[4] = {{hi.x - radius, hi.y - radius},
                             {lo.x + radius, hi.y - radius},
                             {lo.x + radius, lo.y + radius},
                             {hi.x - radius, lo.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= segments; ++i) {
            const float a = (corner + float(i) / segments) * 90 * kDegToRad;
            out.push_back(centres[corner] + radius * Vec2(std::cos(a), std::sin(a)));
        }
}

// Queues a convex polygon cut to x <= cut as a fan of triangles.
void Engine::Impl::AddConvex(const Vec2* points, size_t n, float cut, SDL_Color color,
                             const Mat4& world) {
    clipped.clear();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        if (a.x <= cut) clipped.push_back(a);
        if ((a.x <= cut) != (b.x <= cut))
            clipped.push_back(a + (b - a) * ((cut - a.x) / (b.x - a.x)));
    }
    if (clipped.size() < 3) return;
    const int base = int(vertices.size());
    for (const Vec2& p : clipped) {
        const Vec2 s = UiScreen(world, p);
        vertices.push_back({{s.x, s.y}, color, {0, 0}});
    }
    for (int i = 1; i + 1 < int(clipped.size()); ++i)
        indices.insert(indices.end(), {base, base + i, base + i + 1});
}

// The software renderer draws two neighbouring triangles that make an upright rectangle
// as a filled rect, rounded its own way, which leaves a seam beside the corner arcs. The
// triangles from `from` on are reordered so that no two of one piece are neighbours.
void Engine::Impl::SeparateTriangles(size_t from) {
    reordered.assign(indices.begin() + from, indices.end());
    const size_t triangles = reordered.size() / 3;
    auto out = indices.begin() + from;
    for (size_t first : {0, 1})
        for (size_t t = first; t < triangles; t += 2)
            out = std::copy_n(reordered.begin() + 3 * t, 3, out);
}

void Engine::Impl::DrawUiText(const UIText& text, const Mat4& world, const Vec3& scale, Vec2 lo,
                              Vec2 hi, float alpha) {
    Color base = text.color;
    base.a *= alpha;
    if (base.a <= 0 || text.text.empty()) return;
    const FittedText& fit = text.Fitted();
    const int px = std::clamp(int(std::lround(fit.fontSize * Canvas::scale() * scale.y)), 4, 512);
    TTF_Font* font = Font(px);
    if (!font) return;
    // Texture pixels in the object's own units: the world matrix applies the scale again.
    const Vec2 unitsPerPixel = 1.f / (Canvas::scale() * Vec2(scale));
    const float lineHeight = TTF_FontHeight(font) * unitsPerPixel.y;
    const std::vector<TextRun>& runs = markup.Parse(fit.text, base);
    runTextures.clear();
    lineWidths.assign(1, 0);
    for (const TextRun& run : runs) {
        const TextTexture* tt = run.lineBreak ? nullptr : Text(run.text, px);
        runTextures.push_back(tt);
        if (run.lineBreak) lineWidths.push_back(0);
        if (tt) lineWidths.back() += tt->w * unitsPerPixel.x;
    }
    const float blockHeight = lineWidths.size() * lineHeight;
    float top = (lo.y + hi.y + blockHeight) * 0.5f;
    if (text.valign == TextVAlign::Top) top = hi.y;
    if (text.valign == TextVAlign::Bottom) top = lo.y + blockHeight;
    float shadowAlpha = 0.5f;
    auto drawLines = [&](Vec2 offset, bool shadow) {
        size_t line = 0;
        float x = LineStart(text.align, lo.x, hi.x, lineWidths[0]);
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].lineBreak) {
                ++line;
                x = LineStart(text.align, lo.x, hi.x, lineWidths[line]);
                continue;
            }
            const TextTexture* tt = runTextures[i];
            if (!tt) continue;
            const float w = tt->w * unitsPerPixel.x, h = tt->h * unitsPerPixel.y;
            const float y1 = top - line * lineHeight;
            const Color c = shadow ? Color{0, 0, 0, runs[i].color.a * shadowAlpha} : runs[i].color;
            Vec2 corners[4];
            UiCorners(world, {x + offset.x, y1 - h + offset.y}, {x + w + offset.x, y1 + offset.y},
                      corners);
            DrawPicture(tt->texture, tt->w, tt->h, corners, ToSdl(c));
            x += w;
        }
    };
    if (text.outline > 0) {
        shadowAlpha = 0.85f;
        const float o = text.outline;
        for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}, Vec2{-o, -o}, Vec2{o, -o},
                       Vec2{-o, o}, Vec2{o, o}})
            drawLines(d, true);
    } else if (text.shadow)
        drawLines({2, -2}, true);
    drawLines({0, 0}, false);
}

float Engine::Impl::LineStart(TextAlign align, float left, float right, float width) {
    if (align == TextAlign::Left) return left;
    if (align == TextAlign::Right) return right - width;
    return (left + right - width) * 0.5f;
}

// A textured box of the object's own units; uRight < 1 shows only the left of the picture.
void Engine::Impl::DrawUiQuad(SDL_Texture* tex, const Mat4& world, Vec2 lo, Vec2 hi, float uRight,
                              SDL_Color color) {
    Vec2 corners[4];
    UiCorners(world, lo, hi, corners);
    DrawQuad(tex, corners, color, false, uRight);
}
