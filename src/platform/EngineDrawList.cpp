#include <algorithm>
#include <cmath>

#include "platform/EngineImpl.h"

// Where four screen corners (bottom-left, bottom-right, top-right, top-left of a box)
// lie when they make an upright rectangle; left and right may have swapped (mirrored).
// The size is the box's own, rounded, so that a moving picture keeps its pixel size.
bool Engine::Impl::UprightBox(const Vec2 c[4], SDL_Rect& box, bool& mirrored) {
    constexpr float e = 0.01f;
    if (std::abs(c[0].y - c[1].y) > e || std::abs(c[2].y - c[3].y) > e ||
        std::abs(c[0].x - c[3].x) > e || std::abs(c[1].x - c[2].x) > e || c[3].y >= c[0].y)
        return false;
    mirrored = c[1].x < c[0].x;
    const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    // Where triangles would start it: at the whole pixel the corner lies in.
    box = {int(std::floor(left + 1e-3f)), int(std::floor(c[3].y + 1e-3f)),
           int(std::lround(right - left)), int(std::lround(c[0].y - c[3].y))};
    return box.w > 0 && box.h > 0;
}

// Copies a picture into a box of the screen, tinted. A picture within a pixel of the box's
// size is copied at its own size: a blit, never a scaling.
void Engine::Impl::Blit(SDL_Texture* tex, const SDL_Rect& src, SDL_Rect dst, SDL_Color color,
                        const KeptPixels* kept) {
    if (tex && !kept)
        if (auto it = keptPixels.find(tex); it != keptPixels.end()) kept = &it->second;
    if (!tex && !kept) {
        FillRect(dst, {255, 0, 255, 255});
        return;
    }
    if (std::abs(dst.w - src.w) <= 1 && std::abs(dst.h - src.h) <= 1) {
        dst.w = src.w;
        dst.h = src.h;
    }
    drawn.records.push_back({DrawRecord::Copy, tex, kept, src, dst, color});
}

void Engine::Impl::FillRect(const SDL_Rect& rect, SDL_Color color) {
    drawn.records.push_back({DrawRecord::Fill, nullptr, nullptr, {}, rect, color});
}

void Engine::Impl::Triangles(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* index,
                             int indexCount) {
    DrawRecord r{DrawRecord::Triangles, tex};
    r.firstVertex = int(drawn.vertices.size());
    r.vertexCount = count;
    r.firstIndex = int(drawn.indices.size());
    r.indexCount = indexCount;
    drawn.vertices.insert(drawn.vertices.end(), v, v + count);
    drawn.indices.insert(drawn.indices.end(), index, index + indexCount);
    drawn.records.push_back(r);
}

void Engine::Impl::Clip(const SDL_Rect& rect) {
    if (rect == listClip) return;
    listClip = rect;
    drawn.records.push_back({DrawRecord::Clip, nullptr, nullptr, {}, rect});
}

// Whether a copy puts a solid picture, untinted and at its own size, over all of the frame:
// the frame needs no clearing under it.
bool Engine::Impl::Covers(const DrawRecord& r, const SDL_Rect& frame) {
    const KeptPixels* kept = r.kept;
    SDL_Rect covered;
    return r.kind == DrawRecord::Copy && kept && kept->solid && r.src.x == 0 && r.src.y == 0 &&
           r.src.w == r.dst.w && r.src.h == r.dst.h && r.src.w <= kept->width &&
           r.src.h <= kept->height && r.color == SDL_Color{255, 255, 255, 255} &&
           SDL_IntersectRect(&r.dst, &frame, &covered) && covered == frame;
}

// Draws the list. As blits, every picture is copied at its own size and a textured quad
// of triangles as its picture upright at the quad's size over its middle: what the same
// pixels cost without our drawing. Pictures copied at their own size go through the engine's
// own blitter where it may draw into the frame; the rest through SDL, which is given every
// draw before the frame is touched directly.
void Engine::Impl::Execute(const DrawList& list, bool asBlits) {
    SDL_Surface* target = OwnTarget();
    const SDL_Rect whole{0, 0, target ? target->w : 0, target ? target->h : 0};
    SDL_Rect clip = whole;
    bool queued = false;  // draws SDL may not have made yet
    SDL_RenderSetClipRect(renderer, nullptr);
    if (!target || list.records.empty() || !Covers(list.records.front(), whole)) {
        SDL_SetRenderDrawColor(renderer, list.clear.r, list.clear.g, list.clear.b, 255);
        SDL_RenderClear(renderer);
        queued = true;
    }
    for (const DrawRecord& r : list.records) {
        switch (r.kind) {
            case DrawRecord::Copy: {
                const SDL_Rect dst = asBlits ? SDL_Rect{r.dst.x, r.dst.y, r.src.w, r.src.h} : r.dst;
                const KeptPixels* kept = r.kept;
                const bool own = target && kept && r.src.x >= 0 && r.src.y >= 0 &&
                                 r.src.x + r.src.w <= kept->width &&
                                 r.src.y + r.src.h <= kept->height;
                const bool sameSize = dst.w == r.src.w && dst.h == r.src.h;
                // A scaled copy under a clip is left to SDL, which scales what the clip
                // leaves of it afresh.
                if (own && (sameSize || clip == whole)) {
                    if (queued) SDL_RenderFlush(renderer);
                    queued = false;
                    if (sameSize)
                        OwnBlit(*kept, r.src, dst, r.color, clip, *target);
                    else
                        OwnScaledBlit(*kept, r.src, dst, r.color, *target);
                    break;
                }
                SDL_Texture* tex = r.texture ? r.texture : TextureOf(*kept);
                SDL_SetTextureColorMod(tex, r.color.r, r.color.g, r.color.b);
                SDL_SetTextureAlphaMod(tex, r.color.a);
                SDL_RenderCopy(renderer, tex, &r.src, &dst);
                queued = true;
                break;
            }
            case DrawRecord::Fill:
                SDL_SetRenderDrawColor(renderer, r.color.r, r.color.g, r.color.b, r.color.a);
                SDL_RenderFillRect(renderer, &r.dst);
                queued = true;
                break;
            case DrawRecord::Clip:
                if (asBlits) break;
                SDL_RenderSetClipRect(renderer, r.dst.w > 0 ? &r.dst : nullptr);
                if (r.dst.w <= 0)
                    clip = whole;
                else if (!SDL_IntersectRect(&r.dst, &whole, &clip))
                    clip = {};
                break;
            case DrawRecord::Triangles:
                if (asBlits && r.texture)
                    BlitQuads(r.texture, &list.vertices[size_t(r.firstVertex)], r.vertexCount);
                else
                    SDL_RenderGeometry(renderer, r.texture, &list.vertices[size_t(r.firstVertex)],
                                       r.vertexCount, &list.indices[size_t(r.firstIndex)],
                                       r.indexCount);
                queued = true;
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void Engine::Impl::BlitQuads(SDL_Texture* tex, const SDL_Vertex* v, int count) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    auto point = [v](int i) { return Vec2(v[i].position.x, v[i].position.y); };
    for (int q = 0; q + 3 < count; q += 4) {
        const Vec2 centre = (point(q) + point(q + 2)) * 0.5f;
        const int w = int(std::lround(glm::distance(point(q), point(q + 1))));
        const int h = int(std::lround(glm::distance(point(q + 1), point(q + 2))));
        const SDL_Color c = v[q].color;
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        const SDL_Rect dst{int(centre.x) - w / 2, int(centre.y) - h / 2, w, h};
        SDL_RenderCopy(renderer, tex, nullptr, &dst);
    }
}

// A textured quad through four screen corners (bottom-left first, counter-clockwise).
void Engine::Impl::DrawQuad(SDL_Texture* tex, const Vec2 corners[4], SDL_Color color, bool flipX,
                            float uRight) {
    const float u0 = flipX ? uRight : 0.f, u1 = flipX ? 0.f : uRight;
    const Vec2 uvs[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, color, {uvs[i].x, uvs[i].y}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    Triangles(tex, v, 4, indices, 6);
}

// A picture made elsewhere (a text) through four screen corners.
void Engine::Impl::DrawPicture(SDL_Texture* tex, int w, int h, const Vec2 corners[4],
                               SDL_Color color) {
    SDL_Rect box;
    bool mirrored = false;
    if (fastPaths && UprightBox(corners, box, mirrored) && !mirrored)
        Blit(tex, {0, 0, w, h}, box, color);
    else
        DrawQuad(tex, corners, color, false);
}
