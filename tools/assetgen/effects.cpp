// Shot effects and bullets: splashes, bolts, crackles, flames, ice, healing sparkles,
// explosions and the projectiles the towers fire.
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

using namespace pal;
constexpr float kPi = 3.14159265f;

// Pads with zeros on the left but never cuts: num(7, 4) gives "0007" and num(12345, 4) gives
// "12345". The size is compared as an int, since subtracting in size_t would wrap round for a long
// number.
std::string num(int n, int digits) {
    std::string s = std::to_string(n);
    return std::string(digits > int(s.size()) ? digits - s.size() : 0, '0') + s;
}

// Flame tongue: a teardrop pointing up from its base.
Shape tongue(Vec base, float w, float h, float lean) {
    // y grows downwards, so the circle's centre lies w above the base and its lowest point rests
    // on it. The triangle stands on the circle's widest line: for base y 68, w 9 and h 38 that
    // line is at 59 and the tip at 30. Without lean, h has to exceed 2 * w for the tip to clear
    // the circle.
    return unite(circle({base.x, base.y - w}, w),
                 polygon({{base.x - w, base.y - w}, {base.x + lean, base.y - h}, {base.x + w, base.y - w}}));
}

// The ground dust and the puffs fade with a = 1 - t and are gone at i = 10. The flying clods are
// painted opaque and stay to the end, shrunk to 0.4 of their size.
Image splashFrame(int i) {  // i: 0..10
    Image img(72, 72);
    Painter p(img);
    float t = i / 10.f;
    Vec c{36, 44};
    float a = 1 - t;
    p.fill(ellipse(c, {8 + 26 * t, 4 + 12 * t}), withAlpha(hex(0xcbb48a), 0.5f * a), 2);
    // A ring of dust puffs thrown up and out.
    for (int k = 0; k < 6; k++) {
        Vec d = rotated({1, 0}, k * 60.f + 15);
        Vec q = c + Vec{d.x * (6 + 18 * t), d.y * (3 + 9 * t) - 10 * t};
        float r = 5 + 9 * t;
        p.fill(offset(circle(q, r), 1.2f), withAlpha(kInk, 0.25f * a));
        p.fill(circle(q, r),
               Fill::radial(withAlpha(hex(0xf0e2c0), 0.9f * a), withAlpha(hex(0xc2a878), 0.9f * a),
                            q - Vec{r * 0.3f, r * 0.4f}, r * 1.3f));
    }
    // The seed is the same for all frames, so a clod keeps its angle and speed and its path joins
    // up from one frame to the next. Angles from -170 to -10 point upwards because y grows
    // downwards.
    Rng rng(91);
    for (int k = 0; k < 7; k++) {
        float ang = rng.uniform(-170, -10), sp = rng.uniform(16, 30);
        Vec d = rotated({1, 0}, ang);
        Vec q = c + d * (sp * t * 1.1f) + Vec{0, 30 * t * t};
        p.part(circle(q, 3.2f * (1 - t * 0.6f)), mix(hex(0xb9986a), hex(0x8a6a44), t), 1.2f);
    }
    // The flash relies on this limit: at i = 3 the star is down to radii 6 and 2 with alpha 0.25,
    // and two frames later the alpha would be negative.
    if (i < 4) {
        p.glow(c + Vec{0, -4}, 16 - i * 2, withAlpha(flame, 0.9f - i * 0.2f));
        p.fill(star(c + Vec{0, -4}, 12 - i * 2, 5 - i, 6, 10), withAlpha(white, 1 - i * 0.25f));
    }
    return img;
}

Image boltFrame(int i) {
    Image img(128, 32);
    Painter p(img);
    // Halo and core share a seed, so the thin stroke runs along the middle of the wide one. The
    // side branch has its own seed and forks down on odd frames, up on even ones.
    uint32_t seed = 500 + i;
    p.fill(bolt({2, 16}, {126, 16}, 9, 9, 3.5f, seed), withAlpha(violet, 0.55f), 2);
    p.fill(bolt({2, 16}, {126, 16}, 9, 9, 1.6f, seed), hex(0xe8dcff));
    p.fill(bolt({30, 16}, {90, 16 + (i % 2 ? 12.f : -12.f)}, 4, 5, 0.8f, seed + 7), withAlpha(white, 0.8f));
    return img;
}

Image electroFrame(int i, int size) {
    Image img(size, size);
    Painter p(img);
    float c = size / 2.f, r = size * 0.36f;
    p.glow({c, c}, r * 1.2f, withAlpha(violet, 0.35f));
    // Frame and size both enter the seed, so the crackle jumps to a new pattern instead of moving.
    // Halo and core strokes draw separate seeds below, so they part ways between their shared
    // ends.
    Rng rng(700 + i * 13 + size);
    for (int k = 0; k < 4; k++) {
        float a0 = rng.uniform(0, 360), a1 = a0 + rng.uniform(60, 140);
        Vec from = Vec{c, c} + rotated({r, 0}, a0), to = Vec{c, c} + rotated({r * 0.8f, 0}, a1);
        p.fill(bolt(from, to, 5, size * 0.08f, 1.8f, rng.next()), withAlpha(violet, 0.7f), 1.5f);
        p.fill(bolt(from, to, 5, size * 0.08f, 0.8f, rng.next()), white);
    }
    return img;
}

Image fireFrame(int i) {
    Image img(56, 72);
    Painter p(img);
    // One full turn in ten steps: i = 10 would equal i = 0, so the flames repeat without a jump.
    // The lean uses ph * 2, a whole number of turns, which keeps this true.
    float ph = i / 10.f * 2 * kPi;
    p.glow({28, 52}, 28, withAlpha(pal::fire, 0.4f));
    const float xs[] = {18, 28, 38};
    for (int k = 0; k < 3; k++) {
        float h = 38 + 14 * std::sin(ph + k * 2.1f) + (k == 1 ? 12 : 0);
        float lean = 4 * std::sin(ph * 2 + k);
        Vec base{xs[k], 68};
        p.fill(tongue(base, 9, h, lean), withAlpha(ember, 0.9f), 1.5f);
        p.fill(tongue(base + Vec{0, -1}, 6, h * 0.75f, lean * 0.8f), pal::fire, 1.2f);
        p.fill(tongue(base + Vec{0, -2}, 3.5f, h * 0.45f, lean * 0.5f), flame, 1);
    }
    return img;
}

Image healFrame(int i, Color c) {  // i: 0..18
    Image img(64, 88);
    Painter p(img);
    float t = i / 18.f;
    // Fades in over the first fifth and out over the last. It multiplies the alpha of every fill
    // and glow below, so the first and last frames come out transparent and a repeat shows no
    // seam.
    float a = t < 0.2f ? t / 0.2f : t > 0.8f ? (1 - t) / 0.2f : 1;
    p.fill(ellipse({32, 80}, {22 + 6 * t, 7}), withAlpha(c, 0.35f * a), 2);
    Rng rng(33);
    for (int k = 0; k < 8; k++) {
        float x = rng.uniform(10, 54), speed = rng.uniform(30, 60), phase = rng.uniform(0, 1);
        // A sparkle that reaches its top starts again at the bottom: t = 0.5 with phase 0.7 gives
        // tt = 0.2, and at speed 60 it stands at y = 80 - 12 = 68. Its alpha falls with 1 - tt,
        // which hides the jump.
        float tt = std::fmod(t + phase, 1.f);
        Vec q{x + 3 * std::sin(tt * 6 + k), 80 - speed * tt};
        float s = 3.5f * (1 - tt * 0.5f);
        if (k % 2)
            p.fill(unite(box(q, {s * 0.35f, s}), box(q, {s, s * 0.35f})), withAlpha(white, a * (1 - tt)));
        else
            p.fill(star(q, s, s * 0.35f, 4), withAlpha(mix(c, white, 0.5f), a * (1 - tt)));
        p.glow(q, s * 2.2f, withAlpha(c, 0.5f * a * (1 - tt)));
    }
    return img;
}

Image explosionFrame(int i) {  // i: 0..11
    Image img(128, 128);
    Painter p(img);
    float t = i / 11.f;
    Vec c{64, 78};
    // Scorch on the ground and the shock ring running out over it.
    p.fill(ellipse(c + Vec{0, 14}, {30 + 20 * t, 9 + 6 * t}), withAlpha(kInk, 0.3f * (1 - t)), 3);
    // The ring loses 0.12 alpha a frame: 0.1 is left at i = 5, and i = 6 would go below zero. At i
    // = 5 its half width is 65 px, just past the image edge.
    if (i >= 1 && i <= 5)
        p.outlineOnly(ellipse(c + Vec{0, 12}, {20 + i * 9.f, 6 + i * 3.f}),
                      withAlpha(white, 0.7f - i * 0.12f), 3);
    // Debris flying out in arcs, behind the fire.
    Rng rng(4242);
    // The debris takes its angles from k and draws nothing from rng, so leaving it out of the
    // first two frames does not change the puffs' random sequence. The fan runs from -15 to -165
    // degrees, upwards and to both sides.
    for (int k = 0; k < 7 && i >= 2; k++) {
        Vec d = rotated({1, 0}, -15 - k * 25.f);
        Vec q = c + d * (14 + 50 * t) + Vec{0, 70 * t * t};
        p.part(rotate(box(q, {2.6f, 2}), q, k * 40.f + i * 30), hex(0x4a3c36), 1.2f);
    }
    // Puffs: fire while young, then smoke that rises, grows and thins out.
    for (int k = 0; k < 8; k++) {
        // A puff takes three draws in a fixed order: angle, spread, radius. Making a draw depend
        // on i would shift the later ones and let the puffs jump between frames.
        Vec d = rotated({1, 0}, rng.uniform(0, 360));
        float spread = rng.uniform(6, 24) * (0.5f + 1.2f * t);
        float r = rng.uniform(13, 19) * (0.7f + 0.7f * t);
        Vec q = c + Vec{d.x * spread, d.y * spread * 0.6f - 34 * t * (0.6f + 0.4f * k / 8.f)};
        float heat = std::clamp(1 - t * 1.4f + k * 0.02f, 0.f, 1.f);
        // Two ramps joined at heat 0.5: ember to fire below it, fire to flame above it. Heat 0.75
        // is halfway between fire and flame.
        Color hot = heat > 0.5f ? mix(pal::fire, flame, (heat - 0.5f) * 2) : mix(ember, pal::fire, heat * 2);
        Color cool = mix(hex(0x7d7772), hex(0xc9c4be), t);
        // From heat 0.4 up the fire colour is used unmixed; below that it gives way to smoke grey,
        // half and half at 0.2.
        Color col = mix(cool, hot, std::clamp(heat / 0.4f, 0.f, 1.f));
        float alpha = t < 0.55f ? 1 : 1 - (t - 0.55f) / 0.45f;
        p.fill(offset(circle(q, r), 1.5f), withAlpha(kInk, 0.45f * alpha));
        p.fill(circle(q, r),
               Fill::radial(withAlpha(shade(col, 0.35f), alpha), withAlpha(shade(col, -0.15f), alpha),
                            q - Vec{r * 0.3f, r * 0.3f}, r * 1.3f));
    }
    if (i < 4) {
        p.glow(c, 40 - i * 6, withAlpha(flame, 0.8f - i * 0.18f));
        p.fill(star(c, 30 - i * 5, 12 - i * 2, 8, 12 + i * 9), withAlpha(white, 0.95f - i * 0.2f));
        p.fill(circle(c, 11 - i * 2), withAlpha(white, 0.9f));
    }
    return img;
}

Image smokeFrame(int i) {
    Image img(64, 64);
    Painter p(img);
    float t = i / 7.f;
    Vec c{32, 44 - 20 * t};
    float a = 0.8f * (1 - t);
    // -k % 2 means (-k) % 2, which is -1 for k = 1 and 0 for k = 0 and 2, so the middle puff sits
    // 5 px above its neighbours.
    for (int k = 0; k < 3; k++)
        p.fill(circle(c + Vec{(k - 1) * 8.f * (0.6f + t), -k % 2 * 5.f}, 9 + 10 * t),
               withAlpha(hex(0xdcd8d2), a), 2);
    return img;
}

Image iceBlock() {
    Image img(72, 80);
    Painter p(img);
    p.shadow({36, 74}, {30, 6});
    Shape front = polygon({{8, 28}, {36, 40}, {36, 76}, {8, 64}});
    Shape side = polygon({{36, 40}, {64, 28}, {64, 64}, {36, 76}});
    Shape top = polygon({{8, 28}, {36, 16}, {64, 28}, {36, 40}});
    // The faces are joined first so that the dark outline follows the silhouette and not the inner
    // edges; those get thin white lines later. The face tints are partly transparent and let this
    // shading through.
    p.part(unite(unite(front, side), top), ice, 2.5f);
    p.fill(front, withAlpha(iceDeep, 0.55f));
    p.fill(side, withAlpha(hex(0x2f8fc0), 0.55f));
    p.fill(top, withAlpha(white, 0.55f));
    p.fill(polygon({{14, 36}, {20, 38}, {20, 56}, {14, 54}}), withAlpha(white, 0.6f));
    p.outlineOnly(front, withAlpha(white, 0.6f), 1.2f);
    p.outlineOnly(side, withAlpha(white, 0.4f), 1.2f);
    return img;
}

Image icePatch(int k) {
    Image img(64, 36);
    Painter p(img);
    Rng rng(k * 31 + 5);
    // The random blobs stay on the 64 x 36 image even with the rim: at most 50 + 12 + 1.5 = 63.5
    // across and 24 + 7 + 1.5 = 32.5 down.
    Shape s = ellipse({32, 18}, {20, 9});
    for (int i = 0; i < 4; i++)
        s = unite(
            s, ellipse({rng.uniform(14, 50), rng.uniform(12, 24)}, {rng.uniform(7, 12), rng.uniform(4, 7)}));
    p.fill(offset(s, 1.5f), withAlpha(iceDeep, 0.7f));
    p.fill(s, Fill::linear(withAlpha(white, 0.95f), withAlpha(ice, 0.9f), {0, 6}, {0, 30}));
    p.fill(capsule({22, 14}, {30, 12}, 1.2f), withAlpha(white, 0.9f));
    return img;
}

// A kind that matches no branch returns the image with nothing painted. Parts go down from back to
// front, so the rocket's body covers the ends of its flame and fins.
Image bullet(const std::string& kind) {
    Image img(32, 32);
    Painter p(img);
    if (kind == "gun") {
        p.glow({16, 16}, 10, withAlpha(flame, 0.6f));
        p.part(capsule({8, 16}, {24, 16}, 2.5f), gold, 1.2f);
    } else if (kind == "cannon") {
        p.part(circle({16, 16}, 8), gunmetal, 2, true);
    } else if (kind == "rocket") {
        p.fill(capsule({1, 16}, {8, 16}, 3.5f), withAlpha(flame, 0.9f), 2);
        p.part(polygon({{6, 10}, {11, 13}, {11, 19}, {6, 22}}), redDark, 1.2f);
        p.part(capsule({9, 16}, {24, 16}, 3.6f), stoneLight, 1.5f);
        p.part(polygon({{23, 12.5f}, {31, 16}, {23, 19.5f}}), red, 1.2f);
    } else if (kind == "ice") {
        p.glow({16, 16}, 12, withAlpha(ice, 0.6f));
        p.part(polygon({{4, 16}, {14, 10}, {29, 16}, {14, 22}}), ice, 1.5f, true);
    } else if (kind == "fire") {
        p.glow({18, 16}, 13, withAlpha(pal::fire, 0.7f));
        p.fill(unite(circle({20, 16}, 7), polygon({{2, 16}, {20, 9}, {20, 23}})), ember, 1.5f);
        p.fill(circle({21, 16}, 4.5f), flame, 1.2f);
    } else if (kind == "tesla") {
        p.glow({16, 16}, 14, withAlpha(violet, 0.8f));
        p.part(circle({16, 16}, 6), violet, 1.5f, true);
    } else if (kind == "bomb") {
        p.part(ellipse({16, 18}, {7, 11}), gunmetal, 1.5f, true);
        p.part(polygon({{10, 4}, {22, 4}, {19, 9}, {13, 9}}), stone, 1.2f);
    }
    return img;
}

Image bomber() {
    Image img(220, 160);
    Painter p(img);
    // With the origin at the image centre the plane is symmetric about y = 0: wing tips at -70 and
    // 70 land on rows 10 and 150.
    p.origin = {110, 80};
    p.scale = 1;
    // Seen from above, nose to the right.
    p.fill(ellipse({10, 30}, {70, 16}), withAlpha(kInk, 0.25f), 4);
    Shape wings = polygon({{-10, -70}, {18, -70}, {30, 0}, {18, 70}, {-10, 70}, {0, 0}});
    Shape tail = polygon({{-78, -26}, {-62, -26}, {-52, 0}, {-62, 26}, {-78, 26}, {-70, 0}});
    p.part(unite(wings, tail), army, 2.5f, true);
    p.part(capsule({-80, 0}, {84, 0}, 11), shade(army, 0.1f), 2.5f, true);
    p.part(ellipse({62, 0}, {12, 6}), waterLight, 1.5f, true);
    for (float y : {-42.f, 42.f}) {
        p.part(capsule({4, y}, {34, y}, 5), gunmetal, 2);
        p.fill(ellipse({38, y}, {2, 13}), withAlpha(kInk, 0.6f));
    }
    p.fill(star({-2, -52}, 7, 3, 5), cream);
    p.fill(star({-2, 52}, 7, 3, 5), cream);
    return img;
}

// A gold coin turning about its upright axis (loot and rewards).
Image coinFrame(int i) {  // i: 0..7
    Image img(48, 48);
    Painter p(img);
    // k is 1 when the coin faces the viewer, about 0 edge-on at i = 2 and 6, and negative for the
    // back. The width limit below keeps the edge-on coin 2.5 px in half width instead of
    // vanishing.
    float k = std::cos(i / 8.f * 2 * kPi);
    float w = std::max(2.5f, 18 * std::fabs(k));
    p.part(ellipse({24, 24}, {w, 18}), k >= 0 ? gold : goldDark, 2, true);
    if (std::fabs(k) > 0.4f) {
        p.outlineOnly(ellipse({24, 24}, {w * 0.7f, 12.6f}), goldDark, 1.5f);
        p.fill(ellipse({24, 24}, {w * 0.3f, 6}), withAlpha(goldDark, 0.8f));
    }
    if (i == 0) p.fill(star({17, 14}, 5, 1.2f, 4), white);
    return img;
}

// Gold stars rising in a ring of light over an upgraded tower.
Image upgradeFrame(int i) {  // i: 0..9
    Image img(112, 112);
    Painter p(img);
    float t = i / 9.f;
    float a = t < 0.8f ? 1 : (1 - t) / 0.2f;
    p.outlineOnly(ellipse({56, 92}, {20 + 30 * t, 8 + 10 * t}), withAlpha(gold, 0.8f * (1 - t)), 3);
    p.glow({56, 70}, 40, withAlpha(flame, 0.35f * a));
    for (int k = 0; k < 6; k++) {
        float ang = k * 60.f + 120 * t;
        // The cosine is scaled by 18 to 28 and the sine by 6, so the circle of stars looks tilted.
        // It climbs 70 px over the run, odd stars 10 px above even ones.
        Vec q{56 + std::cos(ang * kPi / 180) * (18 + 10 * t),
              92 - 70 * t - (k % 2) * 10 + std::sin(ang * kPi / 180) * 6};
        p.part(star(q, 6, 2.6f, 5), gold, 1.5f, true);
    }
    p.fill(polygon({{46, 40 - 20 * t}, {56, 24 - 20 * t}, {66, 40 - 20 * t}}), withAlpha(white, 0.8f * a));
    p.fill(box({56, 50 - 20 * t}, {4, 10}), withAlpha(white, 0.8f * a));
    return img;
}

}  // namespace

// The frame counts are tied to the divisors in the frame functions. Effects that run once divide
// by count - 1 to end at t = 1 (11 splash frames, i / 10), while fire and coin divide by the count
// itself because they turn in a cycle. Change both together.
void makeEffects(Pack& pack) {
    std::vector<Frame> f;
    for (int i = 0; i < 11; i++) f.push_back({"splash1_" + num(i + 1, 4) + ".png", splashFrame(i)});
    pack.sheet("images/effects/splash", std::move(f),
               "bullet splash, 11 frames (load under the name \"splash\")");
    // A moved-from vector is valid but its contents are unspecified, so it is cleared before being
    // filled again.
    f.clear();
    for (int i = 0; i < 6; i++) f.push_back({"lighting" + num(i + 1, 4) + ".png", boltFrame(i)});
    pack.sheet("images/effects/lighting", std::move(f),
               "lightning bolt, 128 x 32, drawn from its left middle, 6 frames (name \"lighting\")");
    f.clear();
    for (int i = 0; i < 4; i++) {
        f.push_back({"electro_tank_" + num(i + 1, 4) + ".png", electroFrame(i, 96)});
        f.push_back({"electro_man_" + num(i + 1, 4) + ".png", electroFrame(i, 56)});
    }
    pack.sheet("images/effects/electro", std::move(f),
               "electric crackle on a large and a small unit (name \"electro\")");
    f.clear();
    for (int i = 0; i < 10; i++) f.push_back({"fire2_" + num(i + 1, 4) + ".png", fireFrame(i)});
    pack.sheet("images/effects/fire2", std::move(f),
               "flames on a burning unit, middle-bottom anchor (name \"fire2\")");
    f.clear();
    for (int i = 0; i < 19; i++) f.push_back({"hill_blue_" + num(i + 1, 4) + ".png", healFrame(i, iceDeep)});
    pack.sheet("images/effects/healing_blue", std::move(f),
               "blue healing sparkle, 19 frames (name \"healing.blue\")");
    f.clear();
    for (int i = 0; i < 19; i++) f.push_back({"hill_red" + num(i + 1, 4) + ".png", healFrame(i, healRed)});
    pack.sheet("images/effects/healing_red", std::move(f),
               "red healing sparkle, 19 frames (name \"healing.red\")");
    f.clear();
    for (int i = 0; i < 12; i++) f.push_back({"explosion_" + num(i + 1, 4) + ".png", explosionFrame(i)});
    for (int i = 0; i < 8; i++) f.push_back({"smoke_" + num(i + 1, 4) + ".png", smokeFrame(i)});
    pack.sheet("images/effects/explosion", std::move(f), "explosion (12 frames) and smoke puff (8 frames)");
    f.clear();
    for (int i = 0; i < 8; i++) f.push_back({"coin_" + num(i + 1, 4) + ".png", coinFrame(i)});
    pack.sheet("images/effects/coin", std::move(f), "gold coin turning, 8 frames (loot, rewards)");
    f.clear();
    for (int i = 0; i < 10; i++) f.push_back({"upgrade_" + num(i + 1, 4) + ".png", upgradeFrame(i)});
    pack.sheet("images/effects/upgrade", std::move(f), "tower upgrade sparkle, 10 frames");
    f.clear();

    pack.png("images/effects/ice_block.png", iceBlock(), "ice block around a frozen unit");
    for (int k = 1; k <= 3; k++)
        pack.png("images/effects/ice" + std::to_string(k) + ".png", icePatch(k), "ice patch on the road");
    pack.png("images/effects/airplane.png", bomber(), "air strike bomber seen from above, nose to the right");
    {
        Image para(64, 80);
        Painter p(para);
        p.scale = 1;
        p.origin = {0, 0};
        drawIcon(p, "skill_desant");
        pack.png("images/effects/parachute.png", para, "paratrooper under his canopy");
    }

    // These names have to match the strings tested in bullet(); one without a branch there gives
    // an empty picture.
    for (const char* kind : {"gun", "cannon", "rocket", "ice", "fire", "tesla", "bomb"})
        f.push_back({std::string("bullet_") + kind + ".png", bullet(kind)});
    pack.sheet("images/bullets/bullets", std::move(f), "projectiles, flying to the right");
}

}  // namespace assetgen
