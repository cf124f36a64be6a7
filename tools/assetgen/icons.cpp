// The icon set: currencies, counters, controls, skills and bonus items, drawn in a 64 x 64
// box with the shared outline and palette.
#include <cmath>
#include <functional>
#include <map>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

using namespace pal;

// The outline value passed to part() has a fixed share plus a share that follows the icon scale,
// so it grows more slowly than the icon: 1.76 at scale 0.35, 2.8 at scale 1 and 4.4 at scale 2. It
// reads p.scale at the moment of the call, so the scale has to be set before an icon is drawn.
float ol(const Painter& p) {
    return 1.2f + 1.6f * p.scale;
}

// Paints a coin in place, in the painter's current units. The disc goes first because the inner
// ring and the star lie on top of it. Both are fractions of r, so proportions hold at any size: r
// = 24 puts the ring at 17.28 and the star's points at 10.8.
void coin(Painter& p, Vec c, float r) {
    p.part(circle(c, r), gold, ol(p), true);
    p.outlineOnly(circle(c, r * 0.72f), goldDark, 1.5f * p.scale + 0.5f);
    p.fill(star(c, r * 0.45f, r * 0.2f, 5), withAlpha(goldDark, 0.8f));
}

// Joins two circles and a triangle. The circle centres are s apart and the radii are 0.55 s, so
// they overlap by 0.1 s in the middle and leave no gap there. With c = (32, 30) and s = 22 the
// lobes sit at x 21 and 43 with radius 12.1, and the lower tip falls at y 53.1.
Shape heart(Vec c, float s) {
    Shape l = circle({c.x - s * 0.5f, c.y - s * 0.2f}, s * 0.55f);
    Shape r = circle({c.x + s * 0.5f, c.y - s * 0.2f}, s * 0.55f);
    Shape v = polygon({{c.x - s * 1.02f, c.y}, {c.x + s * 1.02f, c.y}, {c.x, c.y + s * 1.05f}});
    return unite(unite(l, r), v);
}

Shape chevron(Vec c, float s) {
    return polygon({{c.x - s, c.y - s},
                    {c.x - s * 0.2f, c.y - s},
                    {c.x + s * 0.8f, c.y},
                    {c.x - s * 0.2f, c.y + s},
                    {c.x - s, c.y + s},
                    {c.x, c.y}});
}

// Builds six arms with a pair of twigs on each one. r is the distance from the centre to the end
// of an arm's axis, and w is the width given to the capsules, with the twigs at 0.8 of it. The
// result is one united shape, so it can be outlined or filled in a single call.
Shape snowflake(Vec c, float r, float w) {
    Shape s = capsule({c.x, c.y - r}, {c.x, c.y + r}, w);
    // A bar runs through the centre and makes two opposite arms, so the first bar and two copies
    // turned by 60 and 120 degrees give the six arms.
    for (int i = 1; i < 3; i++) s = unite(s, rotate(capsule({c.x, c.y - r}, {c.x, c.y + r}, w), c, i * 60.f));
    for (int i = 0; i < 6; i++) {
        // The fork point is turned around the zero point first and moved to c afterwards; adding c
        // before the turn would swing it around the image corner. For r = 26 the fork lies 15.6
        // from the centre.
        Vec tip = rotated({0, -r * 0.6f}, i * 60.f) + c;
        // The twig's direction is turned by the same angle as its arm, so the pair leans outwards
        // on the six arms alike. Before the turn, with r = 26, the twigs end 6.5 to either side
        // and 22.1 out from the centre.
        s = unite(s, capsule(tip, tip + rotated({-r * 0.25f, -r * 0.25f}, i * 60.f), w * 0.8f));
        s = unite(s, capsule(tip, tip + rotated({r * 0.25f, -r * 0.25f}, i * 60.f), w * 0.8f));
    }
    return s;
}

// A plane seen with its nose towards +x; callers turn the finished shape to give it a heading. The
// wings mirror each other across the body's axis, while the tail fin stands on the smaller y side
// only. The fin reaches 1.15 s behind c and the body's axis ends s ahead, so the shape isn't
// centred on c.
Shape plane(Vec c, float s) {
    Shape body = capsule({c.x - s, c.y}, {c.x + s, c.y}, s * 0.16f);
    Shape wing = polygon({{c.x - s * 0.1f, c.y},
                          {c.x + s * 0.25f, c.y},
                          {c.x - s * 0.35f, c.y - s * 0.85f},
                          {c.x - s * 0.55f, c.y - s * 0.85f}});
    Shape wing2 = polygon({{c.x - s * 0.1f, c.y},
                           {c.x + s * 0.25f, c.y},
                           {c.x - s * 0.35f, c.y + s * 0.85f},
                           {c.x - s * 0.55f, c.y + s * 0.85f}});
    Shape tail = polygon({{c.x - s * 0.95f, c.y},
                          {c.x - s * 0.75f, c.y},
                          {c.x - s * 1.05f, c.y - s * 0.4f},
                          {c.x - s * 1.15f, c.y - s * 0.4f}});
    return unite(unite(body, wing), unite(wing2, tail));
}

// Maps an icon's name to the code that draws it. The map is built on the first call and kept for
// the rest of the run, so references to it stay valid. The drawing functions capture nothing and
// work in 64 x 64 units; size and position come from the painter's scale and origin. Keys must be
// unique, since a map keeps a single entry per key. They also serve as file names in the interface
// pictures, so renaming one renames its files.
const std::map<std::string, std::function<void(Painter&)>>& table() {
    static const std::map<std::string, std::function<void(Painter&)>> t = {
        {"gold",
         [](Painter& p) {
             // The smaller coin goes first, so the larger one drawn after it overlaps it and looks
             // nearer.
             coin(p, {26, 38}, 17);
             coin(p, {38, 26}, 19);
         }},
        {"lives",
         [](Painter& p) {
             p.part(heart({32, 30}, 22), red, ol(p), true);
         }},
        {"star",
         [](Painter& p) {
             p.part(star({32, 34}, 28, 13, 5), gold, ol(p), true);
         }},
        {"star_empty",
         [](Painter& p) {
             // The numbers match those of the "star" icon, so an earned and an empty star cover
             // the same place when one replaces the other.
             p.part(star({32, 34}, 28, 13, 5), hex(0x5a5f72), ol(p));
         }},
        {"fuel",
         [](Painter& p) {
             p.part(box({32, 36}, {18, 23}, 5), hex(0x3f9a4a), ol(p), true);
             p.part(box({40, 10}, {6, 5}, 2), gunmetal, ol(p));
             // The handle is a box with a smaller box cut out. Its lower bar ends at y 17 while
             // the can's body starts at y 13, so the two overlap and the handle doesn't float.
             p.part(subtract(box({22, 12}, {9, 5}, 3), box({22, 12}, {5, 2}, 1)), hex(0x3f9a4a), ol(p));
             // Two strips turned by 45 and -45 degrees around the can's centre make the cross on
             // its side.
             p.fill(rotate(box({32, 38}, {13, 2.5f}), {32, 38}, 45), withAlpha(hex(0x2a6a32), 0.9f));
             p.fill(rotate(box({32, 38}, {13, 2.5f}), {32, 38}, -45), withAlpha(hex(0x2a6a32), 0.9f));
         }},
        {"ticket",
         [](Painter& p) {
             // The bites are circles centred on the box's short edges: 32 - 27 = 5 and 32 + 27 =
             // 59. Half of a circle therefore falls inside the ticket.
             Shape t =
                 subtract(subtract(box({32, 32}, {27, 16}, 3), circle({5, 32}, 6)), circle({59, 32}, 6));
             // The ticket, its tear line and its star are turned separately, by the same -15
             // degrees around the same point. Changing one angle or pivot alone would shift that
             // piece against the others.
             t = rotate(t, {32, 32}, -15);
             p.part(t, hex(0xf2913a), ol(p), true);
             p.fill(rotate(box({24, 32}, {1.2f, 12}), {32, 32}, -15), withAlpha(hex(0xfff0c8), 0.9f));
             p.fill(rotate(star({38, 32}, 8, 3.5f, 5), {32, 32}, -15), hex(0xfff0c8));
         }},
        {"score",
         [](Painter& p) {
             p.part(box({32, 56}, {15, 4}, 2), woodDark, ol(p));
             p.part(box({32, 46}, {4, 8}), goldDark, ol(p));
             // The bowl is the part of a circle between y 14 and y 38, cut by the first box. The
             // second box, from y 6 to y 18, overlaps it and forms the straight rim.
             Shape cup =
                 unite(intersect(circle({32, 14}, 24), box({32, 26}, {24, 12})), box({32, 12}, {20, 6}));
             Shape handles = unite(ring({12, 22}, 7, 4), ring({52, 22}, 7, 4));
             // The handles go before the cup, which then hides the parts of the rings that run
             // behind it.
             p.part(handles, gold, ol(p));
             p.part(cup, gold, ol(p), true);
             p.fill(star({32, 24}, 8, 3.5f, 5), withAlpha(goldDark, 0.9f));
         }},
        {"waves",
         [](Painter& p) {
             p.part(capsule({16, 8}, {16, 58}, 3), wood, ol(p));
             // The point at x 46 lies between two corners at x 54 and cuts the swallowtail. The
             // left edge at x 18 lies under the pole's width, so cloth and pole touch.
             Shape flag = polygon({{18, 10}, {54, 14}, {46, 24}, {54, 34}, {18, 32}});
             p.part(flag, red, ol(p), true);
             p.fill(star({32, 21}, 6, 2.6f, 5), cream);
         }},
        {"wave_inf",
         [](Painter& p) {
             // The rings are united before painting, so the outline is worked out for the pair as
             // one shape.
             Shape inf = unite(ring({21, 32}, 10, 6), ring({43, 32}, 10, 6));
             p.part(inf, gold, ol(p), true);
         }},
        {"speed",
         [](Painter& p) {
             p.part(chevron({22, 32}, 16), gold, ol(p), true);
             // Moving the second chevron by 18 leaves a gap of 5.2, because a band of size 16 is
             // 12.8 wide along x. The first tip at x 34.8 stays short of the second notch at x 40.
             p.part(chevron({40, 32}, 16), gold, ol(p), true);
         }},
        {"speed_x1",
         [](Painter& p) {
             p.part(chevron({32, 32}, 18), cream, ol(p), true);
         }},
        {"pause",
         [](Painter& p) {
             p.part(box({22, 32}, {7, 20}, 3), cream, ol(p), true);
             p.part(box({42, 32}, {7, 20}, 3), cream, ol(p), true);
         }},
        {"play",
         [](Painter& p) {
             p.part(polygon({{20, 10}, {54, 32}, {20, 54}}), cream, ol(p), true);
         }},
        {"close",
         [](Painter& p) {
             p.part(unite(rotate(box({32, 32}, {24, 7}, 3), {32, 32}, 45),
                          rotate(box({32, 32}, {24, 7}, 3), {32, 32}, -45)),
                    cream, ol(p), true);
         }},
        {"cross_red",
         [](Painter& p) {
             p.part(unite(rotate(box({32, 32}, {26, 8}, 3), {32, 32}, 45),
                          rotate(box({32, 32}, {26, 8}, 3), {32, 32}, -45)),
                    red, ol(p), true);
         }},
        {"check",
         [](Painter& p) {
             p.part(unite(capsule({14, 34}, {27, 47}, 6), capsule({27, 47}, {52, 17}, 6)), button, ol(p),
                    true);
         }},
        {"back",
         [](Painter& p) {
             p.part(unite(polygon({{8, 32}, {30, 12}, {30, 52}}), box({40, 32}, {16, 8}, 2)), cream, ol(p),
                    true);
         }},
        {"next",
         [](Painter& p) {
             p.part(unite(polygon({{56, 32}, {34, 12}, {34, 52}}), box({24, 32}, {16, 8}, 2)), cream, ol(p),
                    true);
         }},
        {"restart",
         [](Painter& p) {
             // The triangle cuts the ring open at the upper right, and the arrowhead is then
             // placed at that opening.
             Shape arc = subtract(ring({32, 34}, 17, 9), polygon({{32, 34}, {64, 0}, {64, 30}}));
             p.part(unite(arc, polygon({{40, 6}, {58, 20}, {38, 26}})), cream, ol(p), true);
         }},
        {"settings",
         [](Painter& p) {
             Shape g = circle({32, 32}, 18);
             // Eight teeth at steps of 45 degrees. A tooth spans y 2 to 18 and the wheel's edge is
             // at y 14, so the 4 units of overlap tie them together. The hub hole is cut after the
             // union and goes through the finished gear.
             for (int i = 0; i < 8; i++) g = unite(g, rotate(box({32, 10}, {5, 8}, 2), {32, 32}, i * 45.f));
             p.part(subtract(g, circle({32, 32}, 8)), stoneLight, ol(p), true);
         }},
        {"sound_on",
         [](Painter& p) {
             p.part(polygon({{8, 24}, {18, 24}, {32, 10}, {32, 54}, {18, 40}, {8, 40}}), cream, ol(p), true);
             // The boxes begin at x 38 and x 42, so just the right-hand arcs of the rings remain.
             // Without them the rings would run across the speaker, which ends at x 32.
             p.part(intersect(ring({32, 32}, 12, 5), box({52, 32}, {14, 30})), cream, ol(p));
             p.part(intersect(ring({32, 32}, 22, 5), box({56, 32}, {14, 30})), cream, ol(p));
         }},
        {"sound_off",
         [](Painter& p) {
             p.part(polygon({{8, 24}, {18, 24}, {32, 10}, {32, 54}, {18, 40}, {8, 40}}), cream, ol(p), true);
             p.part(unite(rotate(box({48, 32}, {11, 4}, 2), {48, 32}, 45),
                          rotate(box({48, 32}, {11, 4}, 2), {48, 32}, -45)),
                    red, ol(p));
         }},
        {"music_on",
         [](Painter& p) {
             // The stems stand 7 units right of the note heads' centres, at the same heights as
             // those heads, 48 and 42, where they end. The slanted beam is painted afterwards and
             // covers the stems' tops.
             p.part(unite(unite(ellipse({20, 48}, {9, 7}), ellipse({46, 42}, {9, 7})),
                          unite(box({27, 30}, {2.5f, 18}), box({53, 24}, {2.5f, 18}))),
                    cream, ol(p));
             p.part(polygon({{25, 10}, {56, 4}, {56, 14}, {25, 20}}), cream, ol(p));
         }},
        {"music_off",
         [](Painter& p) {
             p.part(unite(unite(ellipse({20, 48}, {9, 7}), ellipse({46, 42}, {9, 7})),
                          unite(box({27, 30}, {2.5f, 18}), box({53, 24}, {2.5f, 18}))),
                    cream, ol(p));
             p.part(polygon({{25, 10}, {56, 4}, {56, 14}, {25, 20}}), cream, ol(p));
             // The note beneath repeats the numbers of "music_on", so switching between the two
             // icons moves nothing but the bar. The bar comes last to cross the whole note.
             p.part(rotate(box({32, 32}, {28, 4}, 2), {32, 32}, 45), red, ol(p));
         }},
        {"shop",
         [](Painter& p) {
             p.part(polygon({{10, 24}, {54, 24}, {50, 56}, {14, 56}}), wood, ol(p), true);
             // Clipping the ring at y 25 leaves its upper half as the bag's handle, reaching one
             // unit below the bag's top edge at y 24.
             p.part(intersect(ring({32, 24}, 13, 5), box({32, 12}, {20, 13})), woodDark, ol(p));
             coin(p, {32, 40}, 9);
         }},
        {"lock",
         [](Painter& p) {
             // The shackle is cut off at y 36 and drawn first. The body starts at y 27, so it
             // covers the cut ends.
             p.part(intersect(ring({32, 26}, 13, 7), box({32, 18}, {22, 18})), stoneLight, ol(p));
             p.part(box({32, 42}, {19, 15}, 4), gold, ol(p), true);
             p.fill(unite(circle({32, 39}, 4), box({32, 46}, {2, 5})), kInk);
         }},
        {"upgrade",
         [](Painter& p) {
             p.part(unite(polygon({{32, 6}, {56, 32}, {42, 32}, {42, 58}, {22, 58}, {22, 32}, {8, 32}}),
                          box({32, 40}, {0, 0})),
                    button, ol(p), true);
         }},
        {"sell",
         [](Painter& p) {
             coin(p, {32, 32}, 24);
         }},
        {"hero",
         [](Painter& p) {
             p.part(polygon({{32, 4}, {56, 12}, {52, 40}, {32, 60}, {12, 40}, {8, 12}}), blue, ol(p), true);
             p.fill(star({32, 30}, 14, 6, 5), gold);
         }},
        {"skill_airstrike",
         [](Painter& p) {
             p.part(rotate(plane({34, 32}, 24), {32, 32}, -35), metal, ol(p), true);
         }},
        {"skill_desant",
         [](Painter& p) {
             // The box keeps the circle's part above y 30, which gives a half-round canopy with a
             // flat lower edge. The cords start on that edge.
             Shape canopy = intersect(circle({32, 30}, 26), box({32, 17}, {28, 13}));
             p.part(canopy, hex(0xe9e2cf), ol(p), true);
             // The three cords meet at (32, 50), where the head painted next has its place, so the
             // head hides their joined ends.
             for (float x : {10.f, 32.f, 54.f}) p.fill(capsule({x, 30}, {32, 50}, 0.9f), kInk);
             p.part(circle({32, 48}, 5), army, ol(p));
             p.part(box({32, 56}, {4, 5}, 2), army, ol(p));
         }},
        {"skill_landmine",
         [](Painter& p) {
             p.part(ellipse({32, 40}, {24, 12}), gunmetal, ol(p), true);
             p.part(box({32, 30}, {6, 5}, 2), red, ol(p), true);
         }},
        {"skill_swat",
         [](Painter& p) {
             p.part(polygon({{32, 4}, {56, 12}, {52, 40}, {32, 60}, {12, 40}, {8, 12}}), steel, ol(p), true);
             p.fill(box({32, 30}, {3, 16}), cream);
             p.fill(box({32, 24}, {12, 3}), cream);
         }},
        {"skill_heal",
         [](Painter& p) {
             p.part(circle({32, 32}, 26), cream, ol(p), true);
             p.part(unite(box({32, 32}, {6, 17}, 2), box({32, 32}, {17, 6}, 2)), red, ol(p));
         }},
        {"skill_freeze",
         [](Painter& p) {
             p.part(snowflake({32, 32}, 26, 3.5f), ice, ol(p), true);
         }},
        {"skill_meteor",
         [](Painter& p) {
             // The trail goes first and ends inside the rock, whose disc then covers the trail's
             // rounded end.
             p.fill(capsule({14, 12}, {40, 38}, 9), withAlpha(flame, 0.7f));
             p.part(circle({40, 40}, 16), ember, ol(p), true);
             p.fill(circle({36, 36}, 4), withAlpha(redDark, 0.8f));
         }},
        {"bonus_bomb",
         [](Painter& p) {
             p.part(circle({30, 38}, 20), gunmetal, ol(p), true);
             p.part(box({42, 18}, {6, 5}, 2), stone, ol(p));
             p.fill(capsule({46, 14}, {54, 6}, 2), woodDark);
             // The glow is painted last and sits at the free end of the fuse, so the light falls
             // over the fuse.
             p.glow({55, 6}, 8, flame);
         }},
        {"bonus_freeze",
         [](Painter& p) {
             p.part(polygon({{32, 4}, {54, 22}, {46, 58}, {18, 58}, {10, 22}}), ice, ol(p), true);
             p.fill(snowflake({32, 32}, 13, 2), withAlpha(white, 0.85f));
         }},
        {"bonus_heal",
         [](Painter& p) {
             p.part(box({32, 12}, {7, 6}, 2), woodDark, ol(p));
             // The neck begins at y 14 while the cork reaches down to y 18, so painting the bottle
             // second makes the cork look pushed in.
             p.part(unite(circle({32, 40}, 19), box({32, 22}, {8, 8})), healRed, ol(p), true);
             p.fill(unite(box({32, 40}, {3, 10}), box({32, 40}, {10, 3})), white);
         }},
        {"bonus_gold",
         [](Painter& p) {
             p.part(unite(ellipse({32, 42}, {22, 18}), polygon({{22, 20}, {42, 20}, {36, 30}, {28, 30}})),
                    khaki, ol(p), true);
             p.part(box({32, 22}, {11, 3}, 1.5f), woodDark, ol(p));
             coin(p, {44, 48}, 10);
         }},
        {"bonus_damage",
         [](Painter& p) {
             p.part(polygon({{36, 4}, {14, 36}, {30, 36}, {24, 60}, {50, 24}, {34, 24}}), flame, ol(p), true);
         }},
    };
    return t;
}

}  // namespace

// Joins a to b with a jagged line of capsules. The generator is local and seeded from the
// argument, so no random state passes between calls. Inner points lie at even steps along the
// straight line and are pushed sideways by up to amp. With steps = 4 the points at 25, 50 and 75
// percent move and both ends stay put. With steps of zero or less, only the starting circle is
// returned.
Shape bolt(Vec a, Vec b, int steps, float amp, float width, uint32_t seed) {
    Rng rng(seed);
    Shape s = circle(a, width);
    Vec prev = a, d = b - a, n{-d.y, d.x};
    // Makes the sideways direction one unit long, so amp is a distance in drawing units. The lower
    // bound avoids a division by zero when a and b coincide; n is then zero and the points aren't
    // pushed at all.
    n = n * (1 / std::max(length(n), 1e-3f));
    for (int i = 1; i <= steps; i++) {
        Vec q = a + d * (float(i) / steps);
        // The last point skips the push so that the bolt ends on b.
        if (i < steps) q = q + n * rng.uniform(-amp, amp);
        s = unite(s, capsule(prev, q, width));
        prev = q;
    }
    return s;
}

// Collects the table's keys once and returns the same list on later calls. The order is the map's
// sorted key order and not the order in which the icons are written above.
const std::vector<std::string>& iconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [k, f] : table()) v.push_back(k);
        return v;
    }();
    return names;
}

// Draws into whatever scale and origin the painter has now, so callers set those first. An unknown
// name draws nothing and reports nothing: a misspelt name shows up as a blank icon or a button
// with a bare face.
void drawIcon(Painter& p, const std::string& name) {
    auto it = table().find(name);
    if (it != table().end()) it->second(p);
}

Image icon(const std::string& name, int size) {
    Image img(size, size);
    Painter p(img);
    // Maps the 64-unit box onto the square image: size 40 gives 0.625 and size 128 gives 2. This
    // must come before drawIcon, because both the shapes and the outline value depend on it.
    p.scale = size / 64.f;
    drawIcon(p, name);
    return img;
}

// Paints a button with a raised face over a darker lip. The state changes the base colour, the
// face's position and the strength of the gloss, while the image size and the lip stay the same,
// so the three states can replace each other in place. A negative corner asks for the usual
// rounding, 0.3 of the shorter side: 25.2 for a 240 x 84 button.
Image buttonFace(int w, int h, Color base, ButtonState state, float corner) {
    Image img(w, h);
    Painter p(img);
    if (state == ButtonState::Disabled) base = mix(disabled, base, 0.15f);
    if (state == ButtonState::Selected) base = shade(base, 0.18f);
    if (corner < 0) corner = std::min(w, h) * 0.3f;
    // The lip is 8 percent of the height but at least 3. At h = 84 it is 6.72, and a selected
    // button lowers its face by 60 percent of that, 4.03, so some of the lip still shows beneath
    // it.
    float lip = std::max(3.f, h * 0.08f), press = state == ButtonState::Selected ? lip * 0.6f : 0;
    float cx = w / 2.f;
    // The lip under the face, then the face, then a soft gloss on its upper half.
    Shape lower = box({cx, h / 2.f + lip / 2}, {w / 2.f - 2, h / 2.f - 2 - lip / 2}, corner);
    // At h = 84 the face spans y 2 to 75.28, and 6.03 to 79.31 when selected; the lower shape ends
    // at 82. The margin of 2 at the image's edges is what the ink outlines, grown by 2, need.
    Shape face = box({cx, h / 2.f - lip / 2 + press}, {w / 2.f - 2, h / 2.f - 2 - lip / 2}, corner);
    p.fill(offset(lower, 2), kInk);
    p.fill(lower, shade(base, -0.45f));
    // This ink comes after the lip's colour, so a dark line separates the face from the lip.
    p.fill(offset(face, 2), kInk);
    // The bounds already include the press, so the gradient and the gloss move down together with
    // the face.
    Rect b = face.bounds;
    p.fill(face, Fill::linear(shade(base, 0.22f), shade(base, -0.18f), {cx, b.y0}, {cx, b.y1}));
    // The box is centred a quarter of the way down with a quarter as half-height, so it covers the
    // face's upper half. The inset of 3 keeps the gloss off the edge.
    Shape gloss = intersect(offset(face, -3),
                            box({cx, b.y0 + (b.y1 - b.y0) * 0.25f}, {w / 2.f, (b.y1 - b.y0) * 0.25f}));
    p.fill(gloss, withAlpha(white, state == ButtonState::Disabled ? 0.12f : 0.28f));
    return img;
}

// Lays an icon on a button face rounded by half its size. The icon's box is 58 percent of the
// button: for size 96 it is 55.68 wide, with scale 0.87 and its left edge at 20.16.
Image roundButton(int size, Color base, const std::string& iconName, ButtonState state) {
    Image img = buttonFace(size, size, base, state, size / 2.f);
    Painter p(img);
    float s = size * 0.58f;
    // Lip and press repeat the formulas in buttonFace and must change together with them;
    // otherwise the icon would no longer sit in the middle of the face or follow it when pressed.
    float lip = std::max(3.f, size * 0.08f);
    float press = state == ButtonState::Selected ? lip * 0.6f : 0;
    p.scale = s / 64;
    p.origin = {(size - s) / 2, (size - s) / 2 - lip / 2 + press};
    // The icon gets its own image of the button's size, so fading it for the disabled state leaves
    // the face as it is. Its offset is already in the origin, which is why the blit goes to 0, 0.
    Image iconImg(size, size);
    Painter ip(iconImg);
    ip.scale = p.scale, ip.origin = p.origin;
    drawIcon(ip, iconName);
    if (state == ButtonState::Disabled) iconImg.multiplyAlpha(0.55f);
    img.blit(iconImg, 0, 0);
    return img;
}

}  // namespace assetgen
