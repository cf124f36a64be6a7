/*
 * Turns engine draw commands into SDL geometry along two paths. On the frame path, draw picks a
 * texture, appends pixel vertices and indices to shared buffers and leaves a Queued record;
 * endFrame then orders the records and merges neighbours into batches. A command with a render
 * target goes through drawNow instead, which borrows those buffers and draws between targetBegan
 * and targetEnded. Indices are absolute positions in vertices_, so records can be reordered
 * without moving a vertex. Records hold raw SDL texture pointers, which is why stale surfaces are
 * dropped only after the queue has been drawn.
 */
#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/platform.h"
#include "engine/render_target.h"
#include "engine/sdl/cpu_effects.h"
#include "engine/shader.h"
#include "engine/texture.h"

namespace eng {

namespace {

// Uploaded textures not drawn for this many frames are freed (the texture may be gone:
// they are keyed by object number, which is never reused, so a stale entry only waits).
constexpr uint64_t kStaleFrames = 300;
// A repeating quad is cut into at most this many tiles; beyond that it is clamped.
constexpr float kMaxTiles = 4096;

SDL_Color sdlColor(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool sameClip(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// A snapshot, so that the vertices and clips of one frame share a mapping even if the director's
// viewport or scale changes before endFrame.
FrameGeometry FrameGeometry::of(const Director& d) {
    FrameGeometry g;
    g.frameHeight = d.getFrameSize().height;
    g.viewport = d.getViewport();
    g.scaleX = d.getScaleX();
    g.scaleY = d.getScaleY();
    return g;
}

// The world's top edge is maxY because pixel y runs downwards. Each edge is rounded by itself and
// the size taken from the difference, so rectangles sharing an edge share its pixel too. At scale
// 1 with no viewport offset, x from 10.4 to 20.6 gives x 10 and width 11. An inverted rectangle
// gets size 0, not a negative one.
SDL_Rect FrameGeometry::toPixels(const Rect& world) const {
    Vec2 topLeft = toPixel({world.minX(), world.maxY()});
    Vec2 bottomRight = toPixel({world.maxX(), world.minY()});
    int x0 = int(std::lround(topLeft.x)), y0 = int(std::lround(topLeft.y));
    int x1 = int(std::lround(bottomRight.x)), y1 = int(std::lround(bottomRight.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_BlendMode sdlBlendMode(const BlendFunc& f) {
    using F = BlendFactor;
    if (f.src == F::One && f.dst == F::Zero) return SDL_BLENDMODE_NONE;
    // The source factor is not looked at here: {One, One} and {SrcAlpha, One} give the same mode,
    // since SDL's additive mode weights by alpha itself.
    if (f.dst == F::One) return SDL_BLENDMODE_ADD;
    if ((f.src == F::DstColor && f.dst == F::Zero) || (f.src == F::Zero && f.dst == F::SrcColor))
        return SDL_BLENDMODE_MOD;
    if (f.src == F::DstColor && f.dst == F::OneMinusSrcAlpha) return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND;
}

SdlRenderer::SdlRenderer(SDL_Renderer* target) : target_(target) {}

SdlRenderer::~SdlRenderer() {
    releaseTextures();
}

// Queued records point at these SDL textures, so this belongs outside the stretch from the first
// draw to endFrame. The grey and blurred twins stay, being engine textures that are simply
// uploaded again.
void SdlRenderer::releaseTextures() {
    for (auto& [id, u] : textures_) SDL_DestroyTexture(u.texture);
    textures_.clear();
    // A target's entry can hold null, because targetTexture keeps the entry when creation fails
    // and tries again on its next call. textureFor erases its failed entries instead.
    for (auto& [id, u] : targets_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    targets_.clear();
}

// Must run before the frame's draws: it fixes the geometry they are converted with and empties the
// buffers their indices count into. Without a current director the previous geometry stays. The
// upload count is a running total and is not reset.
void SdlRenderer::beginFrame() {
    if (Director* d = Director::current()) geometry_ = FrameGeometry::of(*d);
    ++frame_;
    stats_.commands = stats_.batches = stats_.vertices = 0;
    vertices_.clear();
    indices_.clear();
    queued_.clear();
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(target_);
}

// Finds or makes the SDL copy of a texture and stamps it with the current frame, which keeps it
// from being dropped as stale. A null result means the caller draws with vertex colours alone.
SDL_Texture* SdlRenderer::textureFor(const Texture& t) {
    if (!t.hasPixels()) {
        if (!warnedNoPixels_[t.objectId()])
            log("SdlRenderer: texture \"" + t.path() + "\" has no pixels; drawn untextured");
        warnedNoPixels_[t.objectId()] = true;
        return nullptr;
    }
    Uploaded& u = textures_[t.objectId()];
    u.lastFrame = frame_;
    if (u.texture && u.revision == t.revision()) return u.texture;
    if (!u.texture) {
        u.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      t.pixelsWide(), t.pixelsHigh());
        if (!u.texture) {
            log(std::string("SdlRenderer: cannot create a texture: ") + SDL_GetError());
            // Erasing the entry makes the next draw try again; u refers into the map and is dead
            // from here on.
            textures_.erase(t.objectId());
            return nullptr;
        }
    }
    // Rows are packed with four bytes a pixel, so a texture 100 pixels wide has a pitch of 400
    // bytes.
    SDL_UpdateTexture(u.texture, nullptr, t.pixels().data(), t.pixelsWide() * 4);
    bool nearest = t.texParams().magFilter == TextureFilter::Nearest;
    SDL_SetTextureScaleMode(u.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    u.revision = t.revision();
    ++stats_.uploads;
    return u.texture;
}

bool SdlRenderer::drawLabel(const Label& label, const AffineTransform& world) {
    return labels_.paint(*this, label, world);
}

// Chooses the effect by program, then reuses the cached copy while the source revision and radius
// both match. There is one blurred copy per source, so drawing it under two radii in turn rebuilds
// it each time. If no copy could be made, the source itself is returned.
const Texture* SdlRenderer::effectTwin(const Texture& t, const ShaderProgram* program) {
    if (!program || !t.hasPixels()) return &t;
    int radius = 0;
    if (program->builtin() == ShaderProgram::Builtin::Grayscale)
        radius = -1;  // grey, not blurred
    else if (program->builtin() != ShaderProgram::Builtin::None ||
             program->getName().find("blur") == std::string::npos)
        return &t;
    else
        radius = std::clamp(int(std::lround(program->uniform("radius", 8))), 1, 64);
    // Each source number owns two keys, the even one for blur and the odd one for grey: texture 7
    // uses 14 and 15.
    Twin& twin = twins_[t.objectId() * 2 + (radius < 0 ? 1 : 0)];
    if (!twin.texture || twin.revision != t.revision() || twin.radius != radius) {
        if (radius < 0) {
            twin.texture = grayscaleCopy(t);
        } else {
            PixelBuffer px{t.pixelsWide(), t.pixelsHigh(), t.pixels()};
            blur(px, radius);
            // The replaced copy may already be queued this frame. Its SDL surface sits in
            // textures_ under the old copy's own number until it goes stale, so the queued pointer
            // stays valid.
            twin.texture = Texture::create(px.width, px.height, std::move(px.rgba));
        }
        if (twin.texture) twin.texture->setTexParams(t.texParams());
        twin.revision = t.revision();
        twin.radius = radius;
    }
    twin.lastFrame = frame_;
    return twin.texture ? twin.texture.get() : &t;
}

SDL_Texture* SdlRenderer::targetTexture(RenderTarget& t) {
    Uploaded& u = targets_[t.objectId()];
    u.lastFrame = frame_;
    if (!u.texture) {
        u.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, t.getWidth(),
                                      t.getHeight());
        if (!u.texture) log(std::string("SdlRenderer: cannot draw off-screen: ") + SDL_GetError());
    }
    return u.texture;
}

// The target is pushed before the surface is checked, so targetEnded has an entry to pop even when
// creation failed; drawNow then skips the draws meant for it.
void SdlRenderer::targetBegan(RenderTarget& target, bool clear, const Color4F& c) {
    targetStack_.push_back(&target);
    SDL_Texture* surface = targetTexture(target);
    if (!surface) return;
    SDL_SetRenderTarget(target_, surface);
    SDL_RenderSetClipRect(target_, nullptr);
    if (clear) {
        // Rounds to the nearest byte after clamping: 0.5 becomes 127.5 and then 128, and 1.7
        // becomes 255.
        auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        SDL_RenderClear(target_);
    }
}

// Reads the finished pixels back, then returns to the enclosing target, or to the renderer's
// default one when below is null.
void SdlRenderer::targetEnded(RenderTarget* below) {
    if (targetStack_.empty()) return;
    RenderTarget* ended = targetStack_.back();
    targetStack_.pop_back();
    if (targets_[ended->objectId()].texture && ended->getTexture()) {
        std::vector<uint8_t> px(size_t(ended->getWidth()) * ended->getHeight() * 4);
        // SDL reads from the current render target, so this has to come before the switch below.
        // If the read fails, the texture keeps the pixels it had.
        if (SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(),
                                 ended->getWidth() * 4) == 0)
            ended->getTexture()->setPixels(std::move(px));
    }
    SDL_Texture* next = below ? targetTexture(*below) : nullptr;
    SDL_SetRenderTarget(target_, next);
    SDL_RenderSetClipRect(target_, nullptr);
}

// A draw into a render target goes out at once, in the target's own pixels.
void SdlRenderer::drawNow(const DrawCommand& cmd, const Texture* source) {
    // Only the innermost open target is bound in SDL, so a command for another one, or for one
    // without a surface, would land in the wrong place.
    if (targetStack_.empty() || targetStack_.back() != cmd.target ||
        !targets_[cmd.target->objectId()].texture)
        return;
    FrameGeometry screen = geometry_;
    // Scale 1 and no offset leave only the flip of y: in a target 256 pixels high, world point
    // (10, 20) lands on pixel (10, 236).
    geometry_ =
        FrameGeometry{float(cmd.target->getHeight()),
                      Rect(0, 0, float(cmd.target->getWidth()), float(cmd.target->getHeight())), 1, 1};
    // Queued commands index into the frame buffers, so those are set aside while appendVertices,
    // which writes to vertices_ and indices_, fills the spare pair. The swaps and the geometry
    // must be undone before returning, or the frame's later draws would go to the wrong buffers
    // and scale.
    std::swap(vertices_, nowVertices_);
    std::swap(indices_, nowIndices_);
    vertices_.clear();
    indices_.clear();
    SDL_Texture* tex = source ? textureFor(*source) : nullptr;
    bool repeat = tex && (source->texParams().wrapS == TextureWrap::Repeat ||
                          source->texParams().wrapT == TextureWrap::Repeat);
    appendVertices(cmd, repeat);
    SDL_Rect clip = cmd.clipped ? geometry_.toPixels(cmd.clip) : SDL_Rect{};
    SDL_RenderSetClipRect(target_, cmd.clipped ? &clip : nullptr);
    SDL_BlendMode mode = sdlBlendMode(cmd.blend);
    if (tex)
        SDL_SetTextureBlendMode(tex, mode);
    else
        SDL_SetRenderDrawBlendMode(target_, mode);
    if (!indices_.empty())
        SDL_RenderGeometry(target_, tex, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
    std::swap(vertices_, nowVertices_);
    std::swap(indices_, nowIndices_);
    geometry_ = screen;
}

// Resolves the texture, then either draws at once or appends to the frame buffers and records the
// range of indices added.
void SdlRenderer::draw(const DrawCommand& cmd) {
    if (!cmd.vertices || cmd.vertexCount == 0) return;
    const Texture* source = cmd.texture ? effectTwin(*cmd.texture, cmd.program) : nullptr;
    if (cmd.target) return drawNow(cmd, source);
    SDL_Texture* tex = source ? textureFor(*source) : nullptr;
    bool repeat = tex && (source->texParams().wrapS == TextureWrap::Repeat ||
                          source->texParams().wrapT == TextureWrap::Repeat);
    // Built before appendVertices runs, because firstIndex is the size of the index buffer at this
    // moment. The order number is the place in the queue, which settles ties in z.
    Queued q{cmd.globalZ, uint32_t(queued_.size()),  tex, sdlBlendMode(cmd.blend), cmd.clipped,
             {},          uint32_t(indices_.size()), 0};
    if (cmd.clipped) q.clip = geometry_.toPixels(cmd.clip);
    // A clip with no area shows nothing, so the command is left out before it adds vertices.
    if (cmd.clipped && (q.clip.w == 0 || q.clip.h == 0)) return;
    appendVertices(cmd, repeat);
    q.indexCount = uint32_t(indices_.size()) - q.firstIndex;
    if (q.indexCount == 0) return;
    queued_.push_back(q);
    ++stats_.commands;
}

// Three routes: quads on a repeating texture that leave 0..1 are tiled, a lone quad with a turned
// texture becomes a fan, and the rest is copied with clamped coordinates. The first two make their
// own indices and ignore the command's.
void SdlRenderer::appendVertices(const DrawCommand& cmd, bool repeat) {
    auto outside = [](const Vertex& v) {
        return v.texCoord.x < 0 || v.texCoord.x > 1 || v.texCoord.y < 0 || v.texCoord.y > 1;
    };
    if (repeat && cmd.vertexCount % 4 == 0 &&
        std::any_of(cmd.vertices, cmd.vertices + cmd.vertexCount, outside)) {
        // One vertex outside sends all the command's quads this way; a quad that stays within 0..1
        // normally comes out as a single tile.
        for (uint32_t i = 0; i < cmd.vertexCount; i += 4) appendTiled(cmd.vertices + i);
        return;
    }
    if (cmd.vertexCount == 4 && isTransposed(cmd.vertices)) return appendFan(cmd.vertices);
    // Command indices count from the command's own first vertex; adding base makes them positions
    // in the shared buffer.
    int base = int(vertices_.size());
    for (uint32_t i = 0; i < cmd.vertexCount; ++i) {
        const Vertex& v = cmd.vertices[i];
        Vec2 p = geometry_.toPixel(v.position);
        vertices_.push_back({{p.x, p.y}, sdlColor(v.color), {clamp01(v.texCoord.x), clamp01(v.texCoord.y)}});
    }
    if (cmd.indices) {
        // A triangle that names a vertex the command does not have is left out.
        for (uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) {
            const uint16_t* t = cmd.indices + i;
            if (t[0] >= cmd.vertexCount || t[1] >= cmd.vertexCount || t[2] >= cmd.vertexCount) continue;
            for (int k = 0; k < 3; ++k) indices_.push_back(base + t[k]);
        }
    } else {
        // Without indices each three vertices form a triangle, and one or two left over are
        // ignored.
        for (uint32_t i = 0; i + 2 < cmd.vertexCount; i += 3)
            for (int k = 0; k < 3; ++k) indices_.push_back(base + int(i) + k);
    }
}

// A quad whose texture runs across it turned a quarter (a rotated sheet frame): its first
// edge goes mostly along one axis on the screen and mostly along the other in the texture.
bool SdlRenderer::isTransposed(const Vertex* q) {
    // For a first edge of (50, 0) on screen and (0, 0.2) in the texture, the first test is true
    // and the second false, so the quad counts as turned.
    Vec2 dp = q[1].position - q[0].position, du = q[1].texCoord - q[0].texCoord;
    return (std::fabs(dp.x) >= std::fabs(dp.y)) != (std::fabs(du.x) >= std::fabs(du.y));
}

// The software renderer draws two triangles that make an upright rectangle as a plain copy
// of the texture rectangle, which loses a quarter turn of the texture. A fan of four
// triangles around the centre is drawn as triangles, with the texture turned as asked.
// The quad's corners come bottom left, bottom right, top left, top right.
void SdlRenderer::appendFan(const Vertex* q) {
    int base = int(vertices_.size());
    // Corners 0 and 3 are diagonal, so their midpoint is the centre in position and texture alike.
    // It takes corner 0's colour.
    Vertex centre{(q[0].position + q[3].position) * 0.5f, q[0].color, (q[0].texCoord + q[3].texCoord) * 0.5f};
    for (const Vertex* v : {&q[0], &q[1], &q[2], &q[3], static_cast<const Vertex*>(&centre)}) {
        Vec2 p = geometry_.toPixel(v->position);
        vertices_.push_back(
            {{p.x, p.y}, sdlColor(v->color), {clamp01(v->texCoord.x), clamp01(v->texCoord.y)}});
    }
    // Walks round the outline, 0 to 1 to 3 to 2 and back, joining each edge to the centre at index
    // 4.
    for (int k : {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4}) indices_.push_back(base + k);
}

// A quad whose texture coordinates run past 0..1 on a repeating texture: texture
// coordinates map affinely onto positions, so the quad is cut at every whole coordinate
// and each piece drawn with its coordinates brought back into 0..1.
void SdlRenderer::appendTiled(const Vertex* q) {
    Vec2 u0 = q[0].texCoord, du1 = q[1].texCoord - u0, du2 = q[2].texCoord - u0;
    Vec2 p0 = q[0].position, dp1 = q[1].position - p0, dp2 = q[2].position - p0;
    float det = du1.x * du2.y - du2.x * du1.y;
    float umin = q[0].texCoord.x, umax = umin, vmin = q[0].texCoord.y, vmax = vmin;
    for (int i = 1; i < 4; ++i) {
        umin = std::min(umin, q[i].texCoord.x), umax = std::max(umax, q[i].texCoord.x);
        vmin = std::min(vmin, q[i].texCoord.y), vmax = std::max(vmax, q[i].texCoord.y);
    }
    // Counts the whole-number cells touched: u from -0.5 to 2.5 spans 3 - (-1) = 4 columns.
    float tiles = (std::ceil(umax) - std::floor(umin)) * (std::ceil(vmax) - std::floor(vmin));
    // A determinant near zero means the texture coordinates have no area and cannot be inverted.
    // Writing the limit as a negated comparison also catches NaN, for which every ordered
    // comparison is false. Either way the quad is drawn once, clamped.
    if (std::fabs(det) < 1e-12f || !(tiles <= kMaxTiles)) {
        int base = int(vertices_.size());
        for (int i = 0; i < 4; ++i) {
            Vec2 p = geometry_.toPixel(q[i].position);
            vertices_.push_back(
                {{p.x, p.y}, sdlColor(q[i].color), {clamp01(q[i].texCoord.x), clamp01(q[i].texCoord.y)}});
        }
        for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
        return;
    }
    // position = p0 + A * (uv - u0), with A = [dp1 dp2] * inverse([du1 du2]).
    float ia = du2.y / det, ib = -du1.y / det, ic = -du2.x / det, id = du1.x / det;
    // Here s and t are the fractions along the quad's two edges at which (u, v) lies. On an
    // upright quad 100 points wide with u from 0 to 4, u = 1 gives s = 0.25, a cut 25 points in.
    auto at = [&](float u, float v) {
        float du = u - u0.x, dv = v - u0.y;
        float s = ia * du + ic * dv, t = ib * du + id * dv;
        return geometry_.toPixel(p0 + dp1 * s + dp2 * t);
    };
    SDL_Color color = sdlColor(q[0].color);
    // With u from -0.5 to 2.5 the columns begin at -1, 0, 1 and 2; the first covers -0.5 to 0 and
    // the last 2 to 2.5.
    for (float tu = std::floor(umin); tu < umax; tu += 1) {
        float a0 = std::max(umin, tu), a1 = std::min(umax, tu + 1);
        for (float tv = std::floor(vmin); tv < vmax; tv += 1) {
            float b0 = std::max(vmin, tv), b1 = std::min(vmax, tv + 1);
            int base = int(vertices_.size());
            for (auto [u, v] : {std::pair{a0, b0}, {a1, b0}, {a0, b1}, {a1, b1}}) {
                Vec2 p = at(u, v);
                // Subtracting the cell's start, not taking the fraction, puts the far edge at 1,
                // where a fraction would wrap it to 0. The column from -0.5 to 0 thus draws 0.5 to
                // 1. The clamp absorbs rounding.
                vertices_.push_back({{p.x, p.y}, color, {clamp01(u - tu), clamp01(v - tv)}});
            }
            for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
        }
    }
}

// Sorts positions in orderBuf_, not the records themselves, then gathers the indices of matching
// neighbours into batch_ until one differs.
void SdlRenderer::endFrame() {
    stats_.vertices = uint32_t(vertices_.size());
    orderBuf_.resize(queued_.size());
    for (uint32_t i = 0; i < orderBuf_.size(); ++i) orderBuf_[i] = i;
    // Global z first, tree order among equals; (z, order) is unique, so the plain sort is
    // stable in effect and needs no scratch memory.
    bool sorted = std::is_sorted(queued_.begin(), queued_.end(),
                                 [](const Queued& a, const Queued& b) { return a.z < b.z; });
    if (!sorted)
        std::sort(orderBuf_.begin(), orderBuf_.end(), [this](uint32_t a, uint32_t b) {
            const Queued &qa = queued_[a], &qb = queued_[b];
            // Records with z 0, 1, 0 are drawn as first, third, second.
            return qa.z != qb.z ? qa.z < qb.z : qa.order < qb.order;
        });
    batch_.clear();
    const Queued* first = nullptr;
    for (uint32_t i : orderBuf_) {
        const Queued& q = queued_[i];
        // Only neighbours in drawing order join, as merging across a different command would
        // change what overlaps what: textures A, A, B, A make three batches.
        bool joins = first && q.texture == first->texture && q.blend == first->blend &&
                     q.clipped == first->clipped && (!q.clipped || sameClip(q.clip, first->clip));
        if (!joins && first) {
            flushBatch(*first, uint32_t(batch_.size()));
            batch_.clear();
        }
        if (!joins) first = &q;
        batch_.insert(batch_.end(), indices_.begin() + q.firstIndex,
                      indices_.begin() + q.firstIndex + q.indexCount);
    }
    if (first) flushBatch(*first, uint32_t(batch_.size()));
    SDL_RenderSetClipRect(target_, nullptr);
    if (frame_ % kStaleFrames == 0) dropStaleTextures();
}

// The whole vertex buffer goes with every call because the batch's indices are absolute. SDL keeps
// the blend mode on the texture, or on the renderer when there is none, so it is set again for
// each batch.
void SdlRenderer::flushBatch(const Queued& first, uint32_t indexCount) {
    SDL_RenderSetClipRect(target_, first.clipped ? &first.clip : nullptr);
    if (first.texture)
        SDL_SetTextureBlendMode(first.texture, first.blend);
    else
        SDL_SetRenderDrawBlendMode(target_, first.blend);
    SDL_RenderGeometry(target_, first.texture, vertices_.data(), int(vertices_.size()), batch_.data(),
                       int(indexCount));
    ++stats_.batches;
}

// Runs every kStaleFrames frames, so a surface goes 300 to 599 frames after its last use: one last
// drawn in frame 301 survives the pass at 600 and goes at 900.
void SdlRenderer::dropStaleTextures() {
    std::erase_if(twins_, [this](const auto& e) { return frame_ - e.second.lastFrame >= kStaleFrames; });
    auto drop = [this](std::unordered_map<uint64_t, Uploaded>& surfaces) {
        std::erase_if(surfaces, [this](const auto& e) {
            bool stale = frame_ - e.second.lastFrame >= kStaleFrames;
            if (stale && e.second.texture) SDL_DestroyTexture(e.second.texture);
            return stale;
        });
    };
    drop(textures_);
    // A target's pixels live on in its texture; only a target being drawn into must stay.
    if (targetStack_.empty()) drop(targets_);
}

}  // namespace eng
