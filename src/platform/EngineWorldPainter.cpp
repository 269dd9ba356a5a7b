/*
 * Draws the sprites, texts, lines, trails and particles of a world as a camera sees them.
 * DrawWorld gathers what has something to show, sorts it into one drawing order, and hands each
 * entry to the routine for its kind. Lines and trails queue screen points through RibbonPoint and
 * draw them with FlushRibbon, which empties the queue for the next ribbon. SettleScale has to run
 * before the first entry is drawn, since sprites, texts and particles size their pictures by
 * settledPpu.
 */
#include <algorithm>
#include <cmath>

#include "platform/Effects.h"
#include "platform/EngineImpl.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace {
// Pictures are made at the camera's scale once it has held it this many frames.
constexpr int kSettleFrames = 30;

// Texture heights for particles come in steps of powers of two, so particles that grow and
// shrink reuse a handful of pictures instead of rasterising one per size.
int ParticlePixels(float worldHeight, float ppu) {
    // Doubles until the height is covered: 0.5 units at 100 pixels per unit need 50 pixels and get
    // 64. Past 256 the picture is simply stretched.
    int px = 8;
    while (px < 256 && px < worldHeight * ppu) px *= 2;
    return px;
}
}  // namespace

// The corners of the box [x0,x1]x[y0,y1] of an object's space on the screen.
void Engine::Impl::WorldCorners(const Mat4& world, const Camera& cam, float x0, float y0, float x1,
                                float y1, Vec2 out[4]) {
    // Counterclockwise from the lower left in object space. DrawSprite measures width from corner
    // 0 to 1 and height from 3 to 0, so the order matters.
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i)
        out[i] = cam.WorldToScreenPoint(Vec3(world * glm::vec4(corners[i], 0, 1)));
}

// Keeps the scale pictures are made at apart from the camera's current one, so that a zoom does
// not need new pictures every frame. With 100 settled and the camera going to 125, zoom is 1.25 at
// once; after 30 further frames at 125 that scale is settled and zoom is exactly 1 again. Any
// change in between restarts the count.
void Engine::Impl::SettleScale(float ppu) {
    framesAtPpu = ppu == listedPpu ? framesAtPpu + 1 : 0;
    listedPpu = ppu;
    if (settledPpu <= 0 || framesAtPpu >= kSettleFrames) settledPpu = ppu;
    zoom = ppu / settledPpu;
}

// A picture of the world: an upright one is blitted from a picture of its exact size on
// the screen (scaled while the camera zooms), a turned one turned into a picture of its own
// or drawn as two triangles.
void Engine::Impl::DrawSprite(const SpriteRenderer& s, const Camera& cam) {
    const Sprite& sp = *s.sprite;
    const float x0 = -sp.pivot.x * sp.size.x, y0 = -sp.pivot.y * sp.size.y;
    Vec2 corners[4];
    WorldCorners(s.transform().WorldMatrix(), cam, x0, y0, x0 + sp.size.x, y0 + sp.size.y, corners);
    SDL_Rect box;
    bool mirrored = false;
    if (fastPaths && UprightBox(corners, box, mirrored) && box.w <= 4096 && box.h <= 4096) {
        int w = box.w, h = box.h;
        // During a zoom the picture keeps its size at the settled scale: a sprite 125 pixels wide
        // at zoom 1.25 uses a 100 pixel picture, stretched to the box.
        if (zoom != 1.f) {
            w = std::max(1, int(std::lround(std::abs(corners[1].x - corners[0].x) / zoom)));
            h = std::max(1, int(std::lround((corners[0].y - corners[3].y) / zoom)));
        }
        // A mirroring transform and flipX cancel each other out.
        SDL_Texture* tex = SpriteTexture(sp, w, h, mirrored != s.flipX);
        Blit(tex, {0, 0, w, h}, box, ToSdl(s.color));
        return;
    }
    if (DrawTurned(s, corners)) return;
    const Vec3 scale = glm::abs(s.transform().lossyScale());
    // The larger scale decides, so a sprite stretched along one axis keeps its detail.
    const int px =
        std::clamp(int(std::lround(sp.size.y * settledPpu * std::max(scale.x, scale.y))), 1, 2048);
    SDL_Texture* tex = SpriteTexture(sp, px);
    DrawQuad(tex, corners, tex ? ToSdl(s.color) : SDL_Color{255, 0, 255, 255}, s.flipX);
}

// Queues a point of a ribbon in screen pixels; points closer than half a pixel to the
// previous one add nothing but may update its look.
void Engine::Impl::RibbonPoint(const Vec2& p, float halfWidth, SDL_Color color) {
    // The distance is taken to the last point kept, so small steps add up until they count. It
    // also keeps neighbours apart for FlushRibbon, where normalising a segment of zero length
    // would give NaN. A merged point leaves the earlier position and colour and can only widen it.
    if (!ribbonPoints.empty() && glm::distance(ribbonPoints.back(), p) < 0.5f) {
        ribbonHalfWidths.back() = std::max(ribbonHalfWidths.back(), halfWidth);
        return;
    }
    ribbonPoints.push_back(p);
    ribbonHalfWidths.push_back(halfWidth);
    ribbonColors.push_back(color);
}

// Draws the queued points as one flat strip of quads with mitred joints.
void Engine::Impl::FlushRibbon() {
    const size_t n = ribbonPoints.size();
    if (n >= 2) {
        vertices.clear();
        indices.clear();
        for (size_t i = 0; i < n; ++i) {
            Vec2 in = i > 0 ? ribbonPoints[i] - ribbonPoints[i - 1] : Vec2(0);
            Vec2 out = i + 1 < n ? ribbonPoints[i + 1] - ribbonPoints[i] : Vec2(0);
            // The ends have one neighbour only and borrow its direction, which cuts the strip off
            // square.
            if (i == 0) in = out;
            if (i + 1 == n) out = in;
            in = glm::normalize(in);
            out = glm::normalize(out);
            Vec2 normal(-in.y, in.x);
            Vec2 tangent = in + out;
            float scale = 1;
            // In a full reversal the two directions cancel and leave nothing to normalise; the
            // incoming segment's normal then serves unscaled.
            if (glm::dot(tangent, tangent) > 1e-6f) {
                tangent = glm::normalize(tangent);
                // The dot product below is the cosine of half the turn. A right angle gives 0.707
                // and a 1.41 times longer offset, which keeps the strip's width even; from 120
                // degrees on the factor stays at 2.
                Vec2 miter(-tangent.y, tangent.x);
                // Sharp turns would make long spikes: limit the mitre.
                scale = 1 / std::max(glm::dot(miter, normal), 0.5f);
                normal = miter;
            }
            Vec2 offset = normal * ribbonHalfWidths[i] * scale;
            Vec2 a = ribbonPoints[i] + offset, b = ribbonPoints[i] - offset;
            vertices.push_back({{a.x, a.y}, ribbonColors[i], {0, 0}});
            vertices.push_back({{b.x, b.y}, ribbonColors[i], {0, 0}});
            if (i + 1 < n) {
                // Each point adds two vertices, so point 1 starts at 2 and its quad is the
                // triangles 2, 3, 4 and 3, 5, 4.
                int k = int(2 * i);
                indices.insert(indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
            }
        }
        Triangles(nullptr, vertices.data(), int(vertices.size()), indices.data(),
                  int(indices.size()));
    }
    ribbonPoints.clear();
    ribbonHalfWidths.clear();
    ribbonColors.clear();
}

void Engine::Impl::DrawLine(const LineRenderer& line, const Camera& cam) {
    // Half a pixel to each side at least, so a thin line stays visible when zoomed out.
    const float halfWidth = std::max(line.width * cam.pixelsPerUnit() * 0.5f, 0.5f);
    const SDL_Color color = ToSdl(line.color);
    for (const Vec3& p : line.points) RibbonPoint(cam.WorldToScreenPoint(p), halfWidth, color);
    FlushRibbon();
}

void Engine::Impl::DrawTrail(const TrailRenderer& trail, const Camera& cam) {
    const auto& points = trail.points();
    if (points.empty()) return;
    const float ppu = cam.pixelsPerUnit();
    auto add = [&](const Vec3& p, float age) {
        float w = trail.startWidth + (trail.endWidth - trail.startWidth) * age;
        RibbonPoint(cam.WorldToScreenPoint(p), std::max(w, 0.f) * ppu * 0.5f,
                    ToSdl(Color::Lerp(trail.startColor, trail.endColor, age)));
    };
    for (const auto& p : points) add(p.position, trail.AgeFraction(p));
    // The ribbon ends at the object, not at the last recorded step.
    if (trail.emitting) add(trail.transform().position(), 0);
    FlushRibbon();
}

void Engine::Impl::DrawParticles(const ParticleSystem& system, const Camera& cam) {
    const ParticlePreset* preset = system.presetData();
    if (!preset || system.aliveCount() == 0) return;
    const auto& particles = system.particles();
    const float ppu = cam.pixelsPerUnit();
    // Each emitter owns a run of slots in the shared list: capacities 20 and 30 give slots 0 to 19
    // and 20 to 49. Dead particles are skipped in place, so offset moves on by the capacity, not
    // by the number alive.
    int offset = 0;
    for (const ParticleEmitter& e : preset->emitters) {
        const int end = std::min(offset + e.capacity, int(particles.size()));
        const Sprite& sp = *e.sprite;
        float biggest = std::max({e.startSize.y, e.endSize.y, e.startSize.x, e.endSize.x});
        SDL_Texture* tex = SpriteTexture(sp, ParticlePixels(biggest * 1.3f, settledPpu));
        const float aspect = sp.size.y > 0 ? sp.size.x / sp.size.y : 1.f;
        vertices.clear();
        indices.clear();
        for (int i = offset; i < end; ++i) {
            const ParticleSystem::Particle& p = particles[size_t(i)];
            if (p.life <= 0 || p.color.a <= 0 || p.size <= 0) continue;
            const Vec2 c = cam.WorldToScreenPoint(p.position);
            const float h = p.size * ppu, w = h * aspect * p.scaleX;
            // Screen y points down, so the turn goes the other way.
            const float ca = std::cos(-p.angle * kDegToRad);
            const float sa = std::sin(-p.angle * kDegToRad);
            const float x0 = -sp.pivot.x * w, x1 = x0 + w;
            // The pivot counts from the bottom while screen y runs down: pivot.y 0.25 and height
            // 40 put the top at -30 and the bottom at 10.
            const float y0 = (sp.pivot.y - 1) * h, y1 = y0 + h;  // top, bottom
            const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
            const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            const SDL_Color col = tex ? ToSdl(p.color) : SDL_Color{255, 0, 255, 255};
            const int base = int(vertices.size());
            for (int k = 0; k < 4; ++k) {
                Vec2 q{c.x + corners[k].x * ca - corners[k].y * sa,
                       c.y + corners[k].x * sa + corners[k].y * ca};
                vertices.push_back({{q.x, q.y}, col, {uvs[k].x, uvs[k].y}});
            }
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        if (!vertices.empty())
            Triangles(tex, vertices.data(), int(vertices.size()), indices.data(),
                      int(indices.size()));
        offset += e.capacity;
    }
}

void Engine::Impl::DrawWorld(World& world, const Camera& cam) {
    drawables.clear();
    int seq = 0;
    world.ForEachActive<SpriteRenderer>([&](const SpriteRenderer& s) {
        if (s.sprite && s.color.a > 0) drawables.push_back({s.sortingOrder, seq++, &s, nullptr});
    });
    world.ForEachActive<TextMesh>([&](const TextMesh& t) {
        if (!t.text.empty() && t.color.a > 0)
            drawables.push_back({t.sortingOrder, seq++, nullptr, &t});
    });
    world.ForEachActive<LineRenderer>([&](const LineRenderer& l) {
        if (l.points.size() >= 2 && l.color.a > 0)
            drawables.push_back({l.sortingOrder, seq++, nullptr, nullptr, &l});
    });
    world.ForEachActive<TrailRenderer>([&](const TrailRenderer& t) {
        if (t.pointCount() > 0)
            drawables.push_back({t.sortingOrder, seq++, nullptr, nullptr, nullptr, &t});
    });
    world.ForEachActive<ParticleSystem>([&](const ParticleSystem& p) {
        if (p.aliveCount() > 0)
            drawables.push_back({p.sortingOrder, seq++, nullptr, nullptr, nullptr, nullptr, &p});
    });
    // std::sort may reorder equal elements, so the sequence breaks ties: within one sorting order
    // sprites come first, then texts, lines, trails and particles.
    std::sort(drawables.begin(), drawables.end(), [](const Drawable& a, const Drawable& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    SettleScale(cam.pixelsPerUnit());
    for (const Drawable& d : drawables) {
        if (d.sprite) {
            DrawSprite(*d.sprite, cam);
        } else if (d.line) {
            DrawLine(*d.line, cam);
        } else if (d.trail) {
            DrawTrail(*d.trail, cam);
        } else if (d.particles) {
            DrawParticles(*d.particles, cam);
        } else {
            const TextMesh& t = *d.text;
            Vec3 scale = glm::abs(t.transform().lossyScale());
            // Only the vertical scale sets the letter size. Dividing by both scales below cancels
            // the matrix, so uneven scaling does not stretch the text: 200 pixels at 100 per unit
            // and scale 2 make 1 local unit, 2 in the world.
            int px = std::clamp(int(std::lround(t.characterSize * settledPpu * scale.y)), 4, 512);
            const TextTexture* tt = Text(t.text, px);
            if (!tt) continue;
            // Size in the object's own units: the world matrix applies the scale again.
            float w = tt->w / settledPpu / std::max(scale.x, 1e-6f);
            float h = tt->h / settledPpu / std::max(scale.y, 1e-6f);
            float x0 = -t.anchor.x * w, y0 = -t.anchor.y * h;
            Vec2 corners[4];
            WorldCorners(t.transform().WorldMatrix(), cam, x0, y0, x0 + w, y0 + h, corners);
            DrawPicture(tt->texture, tt->w, tt->h, corners, ToSdl(t.color));
        }
    }
}
