// Backgrounds: the battle maps with their roads, the world map of the level screen and
// the main menu's landscape. Terrain is computed per pixel from fixed-seed value noise;
// trees, rocks and buildings are drawn on top with the shape painter.
#include <algorithm>
#include <cmath>
#include <future>

#include "tools/assetgen/art.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

using namespace pal;

// Gives a lattice point a fixed value from 0 to 1, both ends included. The casts to unsigned make
// negative coordinates wrap in a defined way, and 24 bits are kept because a float holds them
// exactly.
float hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

float valueNoise(float x, float y, uint32_t seed) {
    // floor() and not a plain cast, so that -0.3 falls in cell -1 with a fraction of 0.7; a cast
    // would give cell 0 and a negative fraction.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    // Easing makes the slope zero at the lattice points, which hides the cell borders: 0.25
    // becomes 0.15625, while 0.5 stays 0.5.
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    float a = hash(xi, yi, seed), b = hash(xi + 1, yi, seed), c = hash(xi, yi + 1, seed),
          d = hash(xi + 1, yi + 1, seed);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Adds octaves, each with half the strength and about twice the detail of the last. Four of them
// weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by that sum keeps the result within 0 to 1,
// which the colour thresholds below count on. `octaves` must be at least 1.
float fbm(float x, float y, uint32_t seed, int octaves = 4) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; o++) {
        sum += valueNoise(x, y, seed + o) * amp;
        norm += amp;
        x *= 2.03f, y *= 2.03f, amp *= 0.5f;
    }
    return sum / norm;
}

float segDist(Vec p, Vec a, Vec b) {
    Vec pa = p - a, ba = b - a;
    // `h` is the place of the nearest point along the segment, clamped to its ends. For a = (0,
    // 0), b = (10, 0), p = (13, 4) it is 1.3, cut to 1, and the distance is 5. The 1e-6 avoids
    // dividing by zero when a and b coincide.
    float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f), 0.f, 1.f);
    return length(pa - ba * h);
}

float pathDist(Vec p, const std::vector<Vec>& path) {
    // A path of fewer than two points has no segment and stays at 1e9, so it counts as far away.
    float d = 1e9f;
    for (size_t i = 0; i + 1 < path.size(); i++) d = std::min(d, segDist(p, path[i], path[i + 1]));
    return d;
}

// Catmull-Rom through the control points, so roads bend smoothly.
std::vector<Vec> smooth(const std::vector<Vec>& c, int steps = 12) {
    std::vector<Vec> out;
    for (size_t i = 0; i + 1 < c.size(); i++) {
        // At either end of the path the missing neighbour is replaced by the end point itself. `c`
        // must not be empty, as back() is read below.
        Vec p0 = c[i ? i - 1 : 0], p1 = c[i], p2 = c[i + 1], p3 = c[std::min(i + 2, c.size() - 1)];
        // `t` stops short of 1 because the next span begins at that point; the last control point
        // is added after the loop, so seven points give 6 * 12 + 1 = 73. At t = 0 the formula
        // reduces to p1: the curve passes through its control points.
        for (int s = 0; s < steps; s++) {
            float t = float(s) / steps, t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                           (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                          0.5f);
        }
    }
    out.push_back(c.back());
    return out;
}

// `tree` colours the round crowns and `treeDark` the pines; where `trees` is false, battleMap
// plants cacti instead, which bring their own colour.
struct Biome {
    Color ground, groundDark, groundLight, road, roadEdge, tree, treeDark;
    bool trees;
};
const Biome kGreen{grass, grassDark, grassLight, road, roadDark, hex(0x3f8f3a), hex(0x2a6a2e), true};
const Biome kDesert{hex(0xe2c27e), hex(0xc9a060), hex(0xf0d79a), hex(0xb89262),
                    hex(0x8a6a44), hex(0x6f9a3a), hex(0x4d7a2a), false};
const Biome kSnow{hex(0xe8f0f6), hex(0xc4d4e2), hex(0xffffff), hex(0xb8a58a),
                  hex(0x8a7a66), hex(0x3f7a5a), hex(0x2a5a44), true};

// `name` becomes the file name and `what` the description given to the pack. At least one road is
// needed, and the first has to run towards the base, since battleMap places the fort near its far
// end. `biome` is not owned; it points at one of the constants above.
struct MapPlan {
    const char* name;
    const char* what;
    const Biome* biome;
    std::vector<std::vector<Vec>> roads;
    std::vector<Vec> river;  // a sea route when not empty
    uint32_t seed;
};

// `at` is the foot of the trunk, and as rows run downwards, negative y offsets rise from it; the
// other scenery painters work the same way. Shadow, trunk and crown are painted from back to
// front. At s = 1 the crown ends 36 px above the foot.
void tree(Painter& p, Vec at, float s, const Biome& b) {
    p.shadow(at + Vec{4 * s, 2 * s}, {16 * s, 6 * s}, 0.3f);
    p.part(box(at + Vec{0, -6 * s}, {3 * s, 7 * s}, 1), woodDark, 2);
    p.part(unite(unite(circle(at + Vec{0, -24 * s}, 12 * s), circle(at + Vec{-9 * s, -15 * s}, 9 * s)),
                 circle(at + Vec{9 * s, -15 * s}, 9 * s)),
           b.tree, 2, true);
}

void pine(Painter& p, Vec at, float s, const Biome& b) {
    p.shadow(at + Vec{4 * s, 2 * s}, {12 * s, 5 * s}, 0.3f);
    p.part(box(at + Vec{0, -4 * s}, {2.5f * s, 5 * s}), woodDark, 2);
    p.part(
        unite(polygon({{at.x - 12 * s, at.y - 8 * s}, {at.x, at.y - 30 * s}, {at.x + 12 * s, at.y - 8 * s}}),
              polygon({{at.x - 9 * s, at.y - 20 * s}, {at.x, at.y - 40 * s}, {at.x + 9 * s, at.y - 20 * s}})),
        b.treeDark, 2, true);
}

void rock(Painter& p, Vec at, float s) {
    p.shadow(at + Vec{3 * s, 2 * s}, {12 * s, 4 * s}, 0.3f);
    p.part(polygon({{at.x - 11 * s, at.y},
                    {at.x - 8 * s, at.y - 9 * s},
                    {at.x + 1 * s, at.y - 13 * s},
                    {at.x + 10 * s, at.y - 7 * s},
                    {at.x + 11 * s, at.y}}),
           stone, 2, true);
}

void cactus(Painter& p, Vec at, float s) {
    p.shadow(at + Vec{3 * s, 2 * s}, {8 * s, 3 * s}, 0.3f);
    p.part(unite(unite(capsule(at, at + Vec{0, -26 * s}, 4 * s),
                       capsule(at + Vec{-8 * s, -16 * s}, at + Vec{-8 * s, -8 * s}, 3 * s)),
                 capsule(at + Vec{-8 * s, -9 * s}, at + Vec{0, -9 * s}, 3 * s)),
           hex(0x5f9a3a), 2, true);
}

void fort(Painter& p, Vec at, float s) {
    p.shadow(at + Vec{6, 4}, {70 * s, 16 * s}, 0.35f);
    p.part(box(at + Vec{0, -22 * s}, {56 * s, 22 * s}, 3), stone, 2.5f, true);
    // At s = 1 the seven merlons are 10 px wide in steps of 16, leaving gaps of 6. They reach from
    // 43 to 53 above the base and so overlap the wall, whose top is at 44.
    for (int i = -3; i <= 3; i++) p.part(box(at + Vec{i * 16.f * s, -48 * s}, {5 * s, 5 * s}), stone, 2);
    for (float x : {-60.f, 60.f}) {
        p.part(box(at + Vec{x * s, -34 * s}, {14 * s, 34 * s}, 3), stoneLight, 2.5f, true);
        p.part(polygon({{at.x + (x - 18) * s, at.y - 66 * s},
                        {at.x + x * s, at.y - 92 * s},
                        {at.x + (x + 18) * s, at.y - 66 * s}}),
               red, 2.5f, true);
    }
    p.part(intersect(box(at + Vec{0, -16 * s}, {14 * s, 16 * s}), circle(at + Vec{0, -16 * s}, 18 * s)),
           woodDark, 2);
    p.part(capsule(at + Vec{0, -60 * s}, at + Vec{0, -100 * s}, 2 * s), woodDark, 2);
    p.part(
        polygon(
            {{at.x + 2 * s, at.y - 100 * s}, {at.x + 30 * s, at.y - 94 * s}, {at.x + 2 * s, at.y - 86 * s}}),
        blue, 2, true);
}

// Ground, road and river are blended per pixel in that order, so water covers a road where they
// cross. The scattered plants and rocks come next and the fort last, on top of them all.
Image battleMap(const MapPlan& plan, int w, int h) {
    Image img(w, h);
    const Biome& b = *plan.biome;
    // The plans are in the level's coordinates, y pointing up as the routes do; the picture's
    // rows run downwards.
    auto toPicture = [h](std::vector<Vec> points) {
        for (Vec& q : points) q.y = float(h) - q.y;
        return points;
    };
    std::vector<std::vector<Vec>> roads;
    for (const auto& r : plan.roads) roads.push_back(smooth(toPicture(r)));
    std::vector<Vec> river = plan.river.empty() ? std::vector<Vec>{} : smooth(toPicture(plan.river));
    constexpr float kRoad = 34, kRiver = 60;
    // Distances to roads and water are measured per pixel only in 8 x 8 blocks whose centre
    // lies near enough; elsewhere they are simply far.
    constexpr int kBlock = 8;
    // A pixel's centre lies at most 3.5 * sqrt(2), about 4.95, from the centre of its block, and
    // its distance to a path can differ by no more than that. A reach of 7 therefore skips no
    // pixel that needs the exact distance.
    const float reach = kBlock * 0.75f + 1;
    std::vector<float> nearRoad(size_t((w + kBlock - 1) / kBlock) * ((h + kBlock - 1) / kBlock));
    std::vector<float> nearRiver(nearRoad.size());
    int cols = (w + kBlock - 1) / kBlock;
    for (int by = 0; by < h; by += kBlock)
        for (int bx = 0; bx < w; bx += kBlock) {
            Vec c{bx + kBlock / 2.f, by + kBlock / 2.f};
            float rd = 1e9f;
            for (const auto& r : roads) rd = std::min(rd, pathDist(c, r));
            nearRoad[size_t(by / kBlock) * cols + bx / kBlock] = rd;
            nearRiver[size_t(by / kBlock) * cols + bx / kBlock] = river.empty() ? 1e9f : pathDist(c, river);
        }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            Vec p{x + 0.5f, y + 0.5f};
            size_t block = size_t(y / kBlock) * cols + x / kBlock;
            float n = fbm(x / 90.f, y / 90.f, plan.seed), fine = valueNoise(x / 6.f, y / 6.f, plan.seed + 9);
            Color c = mix(b.groundDark, b.ground, std::clamp(n * 1.6f - 0.2f, 0.f, 1.f));
            c = mix(c, b.groundLight, std::clamp((n - 0.62f) * 4, 0.f, 0.5f));
            c = shade(c, (fine - 0.5f) * 0.08f);
            float rd = 1e9f;
            if (nearRoad[block] < kRoad + 8 + reach)
                for (const auto& r : roads) rd = std::min(rd, pathDist(p, r));
            if (rd < kRoad + 8) {  // a worn verge, then the road with darker edges
                Color verge = mix(c, b.roadEdge, 0.35f);
                // The verge fades in between 42 and 38 px from the centre line.
                c = mix(c, verge, std::clamp((kRoad + 8 - rd) / 4, 0.f, 1.f));
                Color rc = mix(b.road, b.roadEdge, std::clamp((rd - kRoad + 9) / 9, 0.f, 1.f));
                rc = shade(rc, (fine - 0.5f) * 0.12f +
                                   (valueNoise(x / 14.f, y / 14.f, plan.seed + 3) - 0.5f) * 0.1f);
                // Coverage falls from 1 at 33.5 px to 0 at 34.5, which smooths the road's edge
                // over one pixel.
                c = mix(c, rc, std::clamp(kRoad - rd + 0.5f, 0.f, 1.f));
            }
            // The 10 is the sandy bank and the 8 the noise, as (n - 0.5) * 16 moves the shore by
            // at most 8 either way. Without a river the stored distance is 1e9 and the test fails.
            if (nearRiver[block] < kRiver + 10 + 8 + reach) {
                float wd = pathDist(p, river) + (n - 0.5f) * 16;
                if (wd < kRiver + 10) {
                    c = mix(c, sand, std::clamp(kRiver + 10 - wd, 0.f, 1.f));
                    Color wc = mix(waterDeep, water, std::clamp(wd / kRiver, 0.f, 1.f));
                    wc =
                        mix(wc, waterLight,
                            std::clamp((valueNoise(x / 34.f, y / 8.f, plan.seed + 5) - 0.7f) * 3, 0.f, 0.6f));
                    c = mix(c, wc, std::clamp(kRiver - wd + 0.5f, 0.f, 1.f));
                    if (std::fabs(wd - kRiver + 3) < 1.5f) c = mix(c, white, 0.5f);
                }
            }
            img.over(x, y, c, 1);
        }

    // Decorations away from roads and water, in a fixed scatter.
    Painter p(img);
    Rng rng(plan.seed);
    std::vector<Vec> spots;
    // The search ends at 70 spots, or after 260 tries when roads and water leave too little room.
    for (int i = 0; i < 260 && spots.size() < 70; i++) {
        Vec q{rng.uniform(20, w - 20.f), rng.uniform(40, h - 10.f)};
        float rd = 1e9f;
        for (const auto& r : roads) rd = std::min(rd, pathDist(q, r));
        if (rd < kRoad + 40) continue;
        if (!river.empty() && pathDist(q, river) < kRiver + 30) continue;
        bool near = false;
        for (Vec s : spots) near |= length(s - q) < 46;
        if (!near) spots.push_back(q);
    }
    // Higher rows go first, so that a plant nearer the viewer covers the one behind. Size and kind
    // below are hashed from the index after sorting, so this order settles them as well.
    std::sort(spots.begin(), spots.end(), [](Vec a, Vec c) { return a.y < c.y; });
    for (size_t i = 0; i < spots.size(); i++) {
        float s = 0.8f + 0.4f * hash(int(i), 3, plan.seed);
        // Kinds 0 and 1 are rocks, 2 to 5 round trees and the rest pines, with cacti for
        // everything but rocks in the desert. A hash of exactly 1 gives 10 and falls into the last
        // branch.
        int kind = int(hash(int(i), 7, plan.seed) * 10);
        if (kind < 2)
            rock(p, spots[i], s);
        else if (!b.trees)
            cactus(p, spots[i], s);
        else if (kind < 6)
            tree(p, spots[i], s, b);
        else
            pine(p, spots[i], s, b);
    }
    // The base the creeps march on, where the first road leaves the screen.
    Vec end = roads[0].front();
    // Keeps the last point, in road order, that leaves room for the fort, whose roofs reach 62 px
    // to either side at scale 0.8; if none fits, the road's first point stays. On map1 the control
    // point at x 1300 is too far right, the limit being 1276.
    for (Vec q : roads[0])
        if (q.x > 90 && q.x < w - 90 && q.y > 130 && q.y < h - 30) end = q;
    fort(p, end + Vec{0, 26}, 0.8f);
    return img;
}

Image worldMap(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float nx = (x - w / 2.f) / (w / 2.f), ny = (y - h / 2.f) / (h / 2.f);
            // Height is noise lowered with the distance from the centre, which makes an island:
            // near the corners nx * nx + ny * ny approaches 2, so `e` is at most about 1 - 1.1 +
            // 0.08 = -0.02, which is water. The scatter below repeats this formula and must change
            // with it.
            float e = fbm(x / 260.f, y / 260.f, 77, 5) - 0.55f * (nx * nx + ny * ny) + 0.08f;
            float fine = valueNoise(x / 5.f, y / 5.f, 78);
            Color c;
            // Each test relies on the ones before it having failed. Within a band the mix runs
            // from 0 to 1: a height of 0.315 is halfway from light grass to grass.
            if (e < 0.18f)
                c = mix(waterDeep, water, std::clamp((e - 0.05f) / 0.13f, 0.f, 1.f));
            else if (e < 0.21f)
                c = sand;
            else if (e < 0.42f)
                c = mix(grassLight, grass, (e - 0.21f) / 0.21f);
            else if (e < 0.52f)
                c = mix(grass, grassDark, (e - 0.42f) / 0.1f);
            else if (e < 0.58f)
                c = mix(grassDark, hex(0x7a8a5a), (e - 0.52f) / 0.06f);
            else
                c = mix(stone, stoneDark, std::clamp((e - 0.58f) / 0.06f, 0.f, 1.f));
            if (e >= 0.18f && e < 0.19f) c = mix(c, white, 0.6f);
            // The sine crosses zero about every 0.035 of height, which draws contour lines in the
            // water.
            if (e < 0.18f && std::fabs(std::sin(e * 90)) < 0.05f) c = mix(c, waterLight, 0.4f);
            img.over(x, y, shade(c, (fine - 0.5f) * 0.07f), 1);
        }
    // Forest clumps and mountains where the height says so, in a fixed scatter.
    Painter p(img);
    Rng rng(79);
    std::vector<Vec> trees, peaks;
    for (int i = 0; i < 6000; i++) {
        Vec q{rng.uniform(0, float(w)), rng.uniform(0, float(h))};
        float nx = (q.x - w / 2.f) / (w / 2.f), ny = (q.y - h / 2.f) / (h / 2.f);
        float e = fbm(q.x / 260.f, q.y / 260.f, 77, 5) - 0.55f * (nx * nx + ny * ny) + 0.08f;
        if (e > 0.4f && e < 0.56f && trees.size() < 220) trees.push_back(q);
        if (e > 0.6f && peaks.size() < 14) {
            bool near = false;
            for (Vec s : peaks) near |= length(s - q) < 70;
            if (!near) peaks.push_back(q);
        }
    }
    std::sort(trees.begin(), trees.end(), [](Vec a, Vec c) { return a.y < c.y; });
    for (Vec t : trees) pine(p, t, 1.1f, kGreen);
    std::sort(peaks.begin(), peaks.end(), [](Vec a, Vec c) { return a.y < c.y; });
    for (Vec q : peaks) {
        // The copy carries the origin and scale of one peak, so its shapes can be given around (0,
        // 0), while `p` stays unchanged for the compass.
        Painter m = p;
        m.origin = q, m.scale = 1.6f;
        m.part(polygon({{-46, 20}, {0, -40}, {46, 20}}), stone, 2.5f);
        m.fill(polygon({{0, -40}, {46, 20}, {6, 20}}), withAlpha(stoneDark, 0.5f));
        m.fill(polygon({{-14, -21}, {0, -40}, {14, -21}, {4, -16}, {-4, -22}}), white);
    }
    // A compass rose in the sea corner.
    Vec c{w - 120.f, h - 120.f};
    p.part(star(c, 70, 14, 4), cream, 2.5f, true);
    p.part(star(c, 42, 10, 4, -45), gold, 2, true);
    p.part(circle(c, 8), red, 2, true);
    return img;
}

Image menuBackground(int w, int h) {
    Image img(w, h);
    Painter p(img);
    p.fill(box({w / 2.f, h / 2.f}, {w / 2.f, h / 2.f}),
           Fill::linear(hex(0x5aa9e6), hex(0xcdeaf7), {0, 0}, {0, h * 0.7f}));
    p.glow({w * 0.78f, h * 0.22f}, 220, withAlpha(hex(0xfff3c4), 0.8f));
    p.fill(circle({w * 0.78f, h * 0.22f}, 60), hex(0xfff6d0));
    // One generator serves the clouds and then the trees at the bottom, so changing the number of
    // clouds moves the trees as well.
    Rng rng(5);
    for (int i = 0; i < 6; i++) {
        Vec c{rng.uniform(0, float(w)), rng.uniform(60, h * 0.35f)};
        float s = rng.uniform(0.7f, 1.4f);
        Shape cloud = unite(unite(ellipse(c, {70 * s, 24 * s}), circle(c + Vec{-20 * s, -16 * s}, 30 * s)),
                            circle(c + Vec{24 * s, -10 * s}, 24 * s));
        p.fill(cloud, withAlpha(white, 0.85f));
    }
    auto hills = [&](float base, float amp, float freq, uint32_t seed, Color c) {
        for (int x = 0; x < w; x++) {
            // A single line through the noise gives the crest, which lies between base - amp and
            // base: rows 316 to 476 for the first call at h = 768. `freq` is the width of a noise
            // cell in pixels, so a larger one means broader hills.
            float top = base - amp * fbm(x / freq, 0.5f, seed, 3);
            for (int y = std::max(0, int(top)); y < h; y++) {
                float k = std::clamp(top + 1 - y, 0.f, 1.f);
                img.over(x, y, shade(c, -std::clamp((y - top) / 900.f, 0.f, 0.3f)),
                         y < int(top) + 1 ? 1 - k : 1);
            }
        }
    };
    // Each call fills down to the bottom edge, so the far range must come first.
    hills(h * 0.62f, 160, 240, 11, hex(0x8cb8a6));
    hills(h * 0.74f, 150, 200, 12, grassDark);
    // The fortress stands on a soft mound of the middle hills, a road winding up to it.
    p.fill(ellipse({w * 0.62f, h * 0.71f}, {300, 70}),
           Fill::linear(shade(grassDark, 0.15f), grassDark, {0, h * 0.62f}, {0, h * 0.78f}), 40);
    // The road starts 10 px below the picture, which hides its end, and stops at the point where
    // the fort is placed.
    const Vec way[] = {
        {w * 0.5f, float(h) + 10}, {w * 0.56f, h * 0.86f}, {w * 0.66f, h * 0.78f}, {w * 0.62f, h * 0.69f}};
    for (int i = 0; i + 1 < 4; i++)
        p.fill(capsule(way[i], way[i + 1], 22 - i * 5.f), withAlpha(road, 0.9f), 2);
    fort(p, {w * 0.62f, h * 0.69f}, 1.6f);
    // At h = 768 this crest rises no higher than row 571, while the fort's foot is at row 530, so
    // the near hills hide the lower road but not the gate.
    hills(h * 0.9f, 120, 300, 13, grass);
    Painter q(img);
    for (int i = 0; i < 14; i++) {
        // The trees stand about 99 px apart and shift by at most 20, so they keep their order from
        // left to right.
        float x = 40 + i * (w - 80) / 13.f + rng.uniform(-20, 20);
        if (i % 3)
            tree(q, {x, h - rng.uniform(10, 50.f)}, 1.6f, kGreen);
        else
            pine(q, {x, h - rng.uniform(10, 50.f)}, 1.6f, kGreen);
    }
    return img;
}

}  // namespace

void makeMaps(Pack& pack) {
    const int w = 1366, h = 768;
    // Points are for a picture of 1366 x 768. Roads begin and end beyond its edges, so no road end
    // shows there. Where a second road joins, as at (640, 420) on map2 and (800, 250) on map5,
    // both roads list the same control point; the smoothed curves pass through it and meet
    // exactly.
    const std::vector<MapPlan> plans = {
        {"map1",
         "meadow with one winding road",
         &kGreen,
         {{{-40, 200}, {300, 160}, {520, 420}, {860, 560}, {1100, 300}, {1300, 380}, {1420, 520}}},
         {},
         101},
        {"map2",
         "meadow where two roads meet",
         &kGreen,
         {{{-40, 620}, {320, 560}, {640, 420}, {980, 400}, {1420, 300}},
          {{260, -40}, {420, 220}, {640, 420}}},
         {},
         202},
        {"map3",
         "river valley with a road and a sea route",
         &kGreen,
         {{{-40, 260}, {400, 300}, {700, 180}, {1000, 250}, {1420, 200}}},
         {{-60, 640}, {400, 560}, {800, 660}, {1430, 560}},
         303},
        {"map4",
         "desert canyon road",
         &kDesert,
         {{{200, -40}, {260, 300}, {600, 520}, {900, 300}, {1120, 560}, {1420, 600}}},
         {},
         404},
        {"map5",
         "snowfield with two roads",
         &kSnow,
         {{{-40, 380}, {400, 400}, {800, 250}, {1420, 300}}, {{500, 808}, {640, 560}, {800, 250}}},
         {},
         505},
    };
    // Each picture is computed on a thread of its own and written in a fixed order.
    std::vector<std::future<Image>> images;
    // The task holds a reference into `plans`, which must not change until the picture is fetched.
    for (const MapPlan& m : plans)
        images.push_back(std::async(std::launch::async, [&m] { return battleMap(m, w, h); }));
    images.push_back(std::async(std::launch::async, [] { return worldMap(2048, 1536); }));
    images.push_back(std::async(std::launch::async, [] { return menuBackground(w, h); }));
    // get() waits for its picture and can be called once for each future. Only this thread touches
    // `pack`, so it needs no lock here.
    for (size_t i = 0; i < plans.size(); i++)
        pack.jpg(std::string("images/maps/") + plans[i].name + ".jpg", images[i].get(),
                 std::string("battle map: ") + plans[i].what);
    // The world map and the menu picture were queued after the plans, in this order, so their
    // indices depend on the push_back calls above.
    pack.jpg("images/map/worldmap.jpg", images[plans.size()].get(),
             "level map: an island with forests and mountains");
    pack.jpg("images/maings/background.jpg", images[plans.size() + 1].get(),
             "main menu landscape with the fortress");
}

}  // namespace assetgen
