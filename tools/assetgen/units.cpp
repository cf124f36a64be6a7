// Towers, creeps and heroes. Each is drawn in local units with its feet at the origin
// (y grows downward), in the side view facing right; the left view is its mirror, and
// the front (down) and back (up) views have routines of their own.
#include "tools/assetgen/units.h"

#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

using namespace pal;
constexpr float kPi = 3.14159265f;

// The outline grows more slowly than the drawing: a scale of 1.3 gives 2.57 and 1.5 gives 2.75, so
// small sprites keep a line of at least 1.4.
float ol(const Painter& p) {
    return 1.4f + 0.9f * p.scale;
}

// ---------------------------------------------------------------- towers

float towerBase(Painter& p, int level) {
    p.shadow({0, -3}, {38, 11});
    // Level 1 is a low wooden platform with its own return; the other levels share the stone wall
    // below. The result is the y on which the turret stands, negative because up is negative: -27,
    // -32 and -38 for levels 1 to 3.
    if (level == 1) {
        p.part(box({0, -13}, {30, 13}, 7), wood, ol(p));
        for (float x : {-18.f, -6.f, 6.f, 18.f}) p.fill(box({x, -11}, {0.9f, 9}), withAlpha(woodDark, 0.7f));
        p.part(ellipse({0, -25}, {29, 7}), shade(wood, 0.15f), ol(p));
        return -27;
    }
    float top = level == 2 ? -30.f : -36.f;
    p.part(polygon({{-33, 0}, {33, 0}, {27, top}, {-27, top}}), stone, ol(p));
    // Horizontal joints every 9 units, stopping more than 3 units below the top so none runs into
    // the cap. Level 2 gets rows at -9 and -18, since -27 is no longer above the limit of -27;
    // level 3 gets a third at -27.
    for (float y = -9; y > top + 3; y -= 9) {
        p.fill(box({0, y}, {30, 0.8f}), withAlpha(stoneDark, 0.8f));
        // Neighbouring rows start 6 units apart, half the brick length of 12, which gives the bond
        // its stagger: y = -9 is row 1 (odd) and starts at -22, y = -18 is row 2 and starts at
        // -16.
        for (float x = (int(-y / 9) % 2 ? -22.f : -16.f); x < 26; x += 12)
            p.fill(box({x, y - 4.5f}, {0.8f, 4}), withAlpha(stoneDark, 0.8f));
    }
    if (level == 3) {
        p.part(box({0, -16}, {31.5f, 3}), gold, ol(p));
        p.part(capsule({-30, top + 2}, {-30, top - 22}, 1.3f), woodDark, 0);
        p.part(polygon({{-29, top - 22}, {-14, top - 18}, {-29, top - 13}}), blue, ol(p));
        p.part(capsule({30, top + 2}, {30, top - 22}, 1.3f), woodDark, 0);
        p.part(polygon({{31, top - 22}, {46, top - 18}, {31, top - 13}}), blue, ol(p));
    }
    // The cap comes last so that it covers the upper edge of the wall and the feet of the
    // flagpoles.
    p.part(ellipse({0, top}, {27, 7}), stoneLight, ol(p));
    return top - 2;
}

void flash(Painter& p, Vec at, float r) {
    // Back to front: a glow reaching past the points, the coloured star, then a smaller white one
    // as the hot centre.
    p.glow(at, r * 1.8f, withAlpha(flame, 0.7f));
    p.fill(star(at, r, r * 0.45f, 7, 10), flame);
    p.fill(star(at, r * 0.6f, r * 0.3f, 7, 35), white);
}

void smoke(Painter& p, Vec at, float r, float alpha) {
    // Four puffs climb by 0.45 r each and alternate between 0.3 r left and 0.5 r right. They widen
    // from 0.7 r to 1.15 r while their opacity falls to 55% of alpha, so the plume thins out
    // upward.
    for (int i = 0; i < 4; i++) {
        Vec c = at + Vec{float(i % 2) * r * 0.8f - r * 0.3f, -float(i) * r * 0.45f};
        p.fill(circle(c, r * (0.7f + 0.15f * i)), withAlpha(hex(0xe8e4dc), alpha * (1 - i * 0.15f)), 1.5f);
    }
}

void gunTurret(Painter& p, float ty, int level, int fire) {
    // In this and the other turrets ty is the y of the turret's foot, and fire is 0 at rest, 1 for
    // the first firing frame and 2 for the second. Here the barrels jump back in frame 1 and are
    // home again in frame 2.
    float recoil = fire == 1 ? -2.5f : 0;
    int barrels = level;
    // Counting down draws the lowest barrel first, so that a higher one overlaps the one beneath
    // it.
    for (int i = barrels - 1; i >= 0; i--) {
        // The stack stays centred on ty - 13 however many barrels there are: three give ty - 17,
        // ty - 13 and ty - 9, one gives ty - 13 alone.
        float y = ty - 13 + i * 4.f - (barrels - 1) * 2.f;
        p.part(capsule({4 + recoil, y}, {34 + recoil, y + 2}, 2.4f), gunmetal, ol(p));
        p.part(box({34 + recoil, y + 2}, {2.5f, 3}, 1), steel, ol(p));
        if (fire == 1) flash(p, {40, y + 2}, 8);
        if (fire == 2) p.fill(circle({39, y + 2}, 3), withAlpha(flame, 0.6f), 2);
    }
    // The housing is drawn after the barrels to hide their rear ends, which start inside it at x =
    // 4.
    p.part(box({0, ty - 9}, {16, 10}, 6), blue, ol(p), true);
    p.part(intersect(circle({-1, ty - 16}, 12), box({-1, ty - 20}, {14, 8})), shade(blue, 0.1f), ol(p), true);
    p.fill(box({-10, ty - 9}, {2, 2}), withAlpha(gold, 0.9f));
    if (level >= 2) p.part(box({0, ty - 2}, {17, 2}), steel, ol(p));
}

void cannonTurret(Painter& p, float ty, int level, int fire) {
    float r = 5.5f + level;
    // Unlike the gun, the cannon stays pulled back through both firing frames. The shift is
    // applied to both ends of the barrel, so its tilt does not change.
    float recoil = fire ? -3.f : 0;
    // The muzzle end rises 2 units per level, from ty - 28 to ty - 32, while the breech stays at
    // ty - 8, so higher levels aim more steeply.
    Vec a{-10 + recoil, ty - 8}, b{24 + recoil, ty - 26 - level * 2.f};
    p.part(capsule(a, b, r), gunmetal, ol(p), true);
    p.part(ring(b, r * 0.7f, 3), steel, ol(p));
    if (fire == 1) flash(p, b + Vec{7, -4}, 11);
    // The smoke outlasts the flash: a small thin cloud in frame 1, then a larger and denser one in
    // frame 2.
    if (fire) smoke(p, b + Vec{6, -8}, fire == 1 ? 5.f : 8.f, fire == 1 ? 0.6f : 0.8f);
    p.part(box({-2, ty - 4}, {16, 7}, 3), wood, ol(p));
    p.part(circle({-10, ty - 1}, 6), woodDark, ol(p));
    p.part(circle({8, ty - 1}, 6), woodDark, ol(p));
    p.fill(circle({-10, ty - 1}, 2), gold);
    p.fill(circle({8, ty - 1}, 2), gold);
}

void rocketTurret(Painter& p, float ty, int level, int fire) {
    p.part(box({0, ty - 6}, {6, 8}, 2), steel, ol(p));
    int tubes = level + 1;
    Vec c{2, ty - 20};
    for (int i = 0; i < tubes; i++) {
        // Spreads the tubes 7 units apart around the middle of the pod. Level 1 has two, at -3.5
        // and 3.5; level 2 has three, at -7, 0 and 7.
        float dy = (i - (tubes - 1) / 2.f) * 7;
        // Tube positions are worked out along the untilted pod and then turned by the same -20 as
        // the pod itself. Change one angle and the others must follow, or tips and muzzles leave
        // the pod.
        Vec tip = c + rotated({20, dy}, -20), back = c + rotated({-18, dy}, -20);
        // Tube 0 is the one that fires. Its red tip is left out in both firing frames, so the tube
        // reads as empty; the back blast shows in frame 1 and smoke in frame 2.
        bool launched = fire && i == 0;
        if (!launched) p.part(circle(tip + rotated({3, 0}, -20), 3.5f), red, ol(p));
        if (launched && fire == 1)
            p.glow(back + rotated({-6, 0}, -20), 12, withAlpha(fire == 1 ? flame : pal::fire, 0.8f));
        if (launched && fire == 2) smoke(p, back + rotated({-8, 0}, -20), 5, 0.6f);
    }
    // The pod goes over the rockets so that just their noses stick out. Its half height follows
    // the number of tubes, 3.5 for each plus a margin of 2.
    Shape pod = rotate(box(c, {20, tubes * 3.5f + 2}, 4), c, -20);
    p.part(pod, army, ol(p), true);
    // The dark muzzles need a second pass, because the pod would cover them if they were drawn in
    // the first.
    for (int i = 0; i < tubes; i++) {
        float dy = (i - (tubes - 1) / 2.f) * 7;
        p.fill(circle(c + rotated({20, dy}, -20), 2.6f), kInk);
    }
    p.fill(rotate(box(c + Vec{-4, 0}, {3, tubes * 3.5f}), c, -20), withAlpha(gold, 0.8f));
}

void teslaTurret(Painter& p, float ty, int level, int fire) {
    float h = 26 + level * 4.f;
    p.part(polygon({{-9, ty}, {9, ty}, {4, ty - h}, {-4, ty - h}}), steel, ol(p));
    for (int i = 0; i < 3; i++)
        p.part(ellipse({0, ty - 6 - i * h / 3.5f}, {10.f - i * 1.5f, 3.2f}), hex(0xc9793a), ol(p));
    // The orb hangs 8 units above the mast, whose height h runs from 30 at level 1 to 38 at level
    // 3, so glow and bolts move up with the level.
    Vec orb{0, ty - h - 8};
    p.glow(orb, fire ? 30.f : 20.f, withAlpha(violet, fire ? 0.75f : 0.5f));
    p.part(circle(orb, 8.f + level), purple, ol(p), true);
    p.fill(circle(orb + Vec{-3, -3}, 3), withAlpha(white, 0.7f));
    if (fire)
        for (int i = 0; i < 3; i++) {
            // Three bolts 120 degrees apart. The first starts at -30 in frame 1 and at 20 in frame
            // 2, so the arcs jump between the two frames.
            float a = (fire == 1 ? -30.f : 20.f) + i * 120;
            Vec end = orb + rotated({24, 0}, a);
            // The violet stroke and the white core below take the same arguments apart from width
            // and colour, so the core runs along the middle of the same zigzag. The last argument
            // is different for each bolt and frame: 10 to 12, then 20 to 22.
            p.fill(bolt(orb, end, 5, 4, 1.6f, uint32_t(fire * 10 + i)), withAlpha(violet, 0.9f));
            p.fill(bolt(orb, end, 5, 4, 0.7f, uint32_t(fire * 10 + i)), white);
        }
}

Shape crystal(Vec base, float w, float h, float lean) {
    // A five-sided spike with its shoulders at 70% of the height. It is turned about its base
    // point, so a leaning crystal keeps its foot where it was placed.
    return rotate(polygon({{base.x - w, base.y},
                           {base.x - w, base.y - h * 0.7f},
                           {base.x, base.y - h},
                           {base.x + w, base.y - h * 0.7f},
                           {base.x + w, base.y}}),
                  base, lean);
}

void iceTurret(Painter& p, float ty, int level, int fire) {
    if (fire) p.glow({0, ty - 26}, 34, withAlpha(ice, 0.6f));
    // The side crystals come before the main one and so stand behind it. Level 2 has the left one,
    // level 3 both.
    if (level >= 2) p.part(crystal({-12, ty}, 5, 24, -18), iceDeep, ol(p), true);
    if (level >= 3) p.part(crystal({13, ty}, 5, 28, 16), iceDeep, ol(p), true);
    Shape main = crystal({0, ty}, 9, 44 + level * 4.f, 0);
    p.part(main, ice, ol(p), true);
    // A pale facet on the right half of the main crystal. It repeats that crystal's height, 44 +
    // level * 4, and its 0.7 shoulder, so the two must be changed together.
    p.fill(
        polygon({{0, ty - 4}, {0, ty - 44 - level * 4.f}, {6, ty - (44 + level * 4.f) * 0.7f}, {6, ty - 4}}),
        withAlpha(white, 0.3f));
    if (fire) {
        // The generator is seeded from the frame number, so a rebuild scatters the sparkles the
        // same way, while frames 1 and 2 differ from each other.
        Rng rng(uint32_t(fire * 77));
        for (int i = 0; i < 7; i++) {
            // Inside braces the arguments are evaluated left to right, so x is drawn from the
            // generator before y. With a plain function call that order would not be fixed and the
            // picture could depend on the compiler.
            Vec c{rng.uniform(-30, 30), ty - rng.uniform(10, 60)};
            p.fill(star(c, 4, 1.2f, 4, rng.uniform(0, 45)), withAlpha(white, 0.95f));
        }
    }
}

void flameTurret(Painter& p, float ty, int level, int fire) {
    p.part(capsule({-14, ty - 12}, {8, ty - 12}, 9), red, ol(p), true);
    p.fill(box({-3, ty - 12}, {1.5f, 8}), withAlpha(gold, 0.9f));
    p.part(capsule({8, ty - 16}, {24, ty - 20}, 3), gunmetal, ol(p));
    p.part(box({26, ty - 20.5f}, {3, 4}, 1), steel, ol(p));
    // The second tank comes at level 2, and the turret gains nothing more at level 3; those two
    // levels differ in their bases.
    if (level >= 2) p.part(capsule({-14, ty - 27}, {4, ty - 27}, 5), shade(red, -0.1f), ol(p), true);
    if (fire) {
        float len = fire == 1 ? 40.f : 30.f;
        Vec a{30, ty - 21};
        // Three flames from the outside in, each 6 units shorter and narrower than the last, so
        // the bright core ends up on top. Frame 1 has lengths 40, 34 and 28 with end radii 7, 5
        // and 3; frame 2 is shorter and fatter, starting at 30 and 8.4.
        for (int i = 0; i < 3; i++) {
            // The palette colour needs its qualifier here because the parameter fire hides it.
            Color c = i == 0 ? ember : i == 1 ? pal::fire : flame;
            float r = (7.f - i * 2) * (fire == 1 ? 1 : 1.2f);
            p.fill(unite(capsule(a, a + Vec{len - i * 6, -2}, r * 0.5f), circle(a + Vec{len - i * 6, -2}, r)),
                   c, 1.5f);
        }
    }
}

// ---------------------------------------------------------------- people

struct Look {
    // helmet colours whichever hat is chosen, not just the helmet itself.
    Color uniform, helmet, skin;
    int hat;     // 0 helmet, 1 beret, 2 hard hat, 3 cap with a cross
    int weapon;  // 0 rifle, 1 wrench, 2 pistol
    bool badge;
};

void person(Painter& p, const Look& L, Facing f, int pose, float t) {
    // pose is 0 for idle, 1 for walking and 2 for attacking; t is the place in the cycle, from 0
    // up to 1. Parts are painted back to front: far leg and pack, near leg, body, head, hat, then
    // weapon and arms. Left and Right give the same picture here, as the mirroring is done by the
    // painter set up in frameImage.
    float phase = t * 2 * kPi;
    // A walk is sampled at t = 0, 0.25, 0.5 and 0.75, which gives swings of 0, 6, 0 and -6. The
    // near foot lifts by 2 at t = 0, as it passes under the body on its way forward. The body
    // rises 1.2 at both ends of the stride.
    float swing = pose == 1 ? std::sin(phase) * 6 : 0;
    float lift = pose == 1 ? std::max(0.f, std::cos(phase)) * 2 : 0;
    float bob = pose == 0 ? std::sin(phase) * 0.8f : pose == 1 ? std::fabs(std::sin(phase)) * -1.2f : 0;
    Color dark = shade(L.uniform, -0.25f), boot = hex(0x3a2c28);
    p.shadow({0, -1}, {12, 3.5f});
    bool side = f == Facing::Right || f == Facing::Left;
    Vec hip{0, -15 + bob};
    if (side) {
        // The far leg mirrors the near leg's swing, is darker, and stays on the ground because
        // lift is not applied to it. It has to be drawn before the near leg and the body.
        p.part(capsule(hip, {-swing, -3}, 3.2f), dark, ol(p));
        p.part(ellipse({-swing + 1.5f, -2}, {4, 2.6f}), boot, ol(p));
        p.part(box({-6, -24 + bob}, {3.5f, 6}, 2), shade(L.uniform, -0.35f), ol(p));
    } else {
        // Seen from the front or back a stride does not show, so the legs rise in turn instead: at
        // t = 0.25 the left one comes up by 2, at t = 0.75 the right one.
        float l = pose == 1 ? std::sin(phase) * 2 : 0;
        p.part(capsule({-3.5f, hip.y}, {-3.5f, -3 - std::max(0.f, l)}, 3.2f), dark, ol(p));
        p.part(capsule({3.5f, hip.y}, {3.5f, -3 - std::max(0.f, -l)}, 3.2f), dark, ol(p));
        p.part(ellipse({-3.8f, -2 - std::max(0.f, l)}, {3.5f, 2.6f}), boot, ol(p));
        p.part(ellipse({3.8f, -2 - std::max(0.f, -l)}, {3.5f, 2.6f}), boot, ol(p));
        if (f == Facing::Up) p.part(box({0, -24 + bob}, {6, 6.5f}, 2), shade(L.uniform, -0.35f), ol(p));
    }
    if (side) {
        p.part(capsule(hip, {swing, -3 - lift}, 3.2f), L.uniform, ol(p));
        p.part(ellipse({swing + 1.5f, -2 - lift}, {4, 2.6f}), boot, ol(p));
    }
    float tw = side ? 6.f : 7.5f;
    p.part(box({0, -22 + bob}, {tw, 8}, 3), L.uniform, ol(p), true);
    p.fill(box({0, -16 + bob}, {tw + 0.2f, 1.4f}), withAlpha(hex(0x4a3426), 0.9f));
    if (L.badge && f != Facing::Up) p.fill(star({side ? 2.5f : -3.f, -25 + bob}, 2.4f, 1.1f, 5), gold);
    if (L.hat == 3 && f != Facing::Up)
        p.part(unite(box({side ? 1.f : 0.f, -22 + bob}, {1, 3}), box({side ? 1.f : 0.f, -22 + bob}, {3, 1})),
               red, 0);

    // Eyes and hats are placed relative to head, so they follow the bob without adding it again.
    Vec head{side ? 1.f : 0.f, -34.5f + bob};
    p.part(circle(head, 7.5f), L.skin, ol(p));
    if (f != Facing::Up) {
        if (side)
            p.fill(circle(head + Vec{4, 1.2f}, 1.2f), kInk);
        else
            p.fill(unite(circle(head + Vec{-2.6f, 1.2f}, 1.2f), circle(head + Vec{2.6f, 1.2f}, 1.2f)), kInk);
    }
    switch (L.hat) {
        case 0:
            // The dome is a circle slightly larger than the head, cut off by a box that ends 2.5
            // units above the head's centre, which leaves the eyes clear; the capsule forms the
            // brim. The hard hat and the cap are built the same way.
            p.part(unite(intersect(circle(head + Vec{0, -1}, 8.6f), box(head + Vec{0, -7}, {10, 4.5f})),
                         capsule(head + Vec{-8, -3}, head + Vec{8, -3}, 1.5f)),
                   L.helmet, ol(p), true);
            break;
        case 1:
            p.part(ellipse(head + Vec{-1, -6}, {8.5f, 3.6f}), L.helmet, ol(p), true);
            p.fill(circle(head + Vec{side ? 4.f : 0.f, -7}, 1.4f), gold);
            break;
        case 2:
            p.part(unite(intersect(circle(head + Vec{0, -1}, 8.6f), box(head + Vec{0, -7}, {10, 4.5f})),
                         capsule(head + Vec{-10, -3}, head + Vec{side ? 11.f : 10.f, -3}, 1.5f)),
                   L.helmet, ol(p), true);
            break;
        case 3:
            // In side view the peak runs forward only, from x = 2 to 11; from front and back it is
            // centred.
            p.part(unite(intersect(circle(head + Vec{0, -1}, 8.4f), box(head + Vec{0, -7}, {10, 4.5f})),
                         capsule(head + Vec{side ? 2.f : -6.f, -3}, head + Vec{side ? 11.f : 6.f, -3}, 1.4f)),
                   L.helmet, ol(p), true);
            if (f != Facing::Up)
                p.fill(unite(box(head + Vec{0, -7}, {0.9f, 2.2f}), box(head + Vec{0, -7}, {2.2f, 0.9f})),
                       red);
            break;
    }

    // Arms and the weapon; the attack pose raises it and, for guns, shows the flash.
    bool attack = pose == 2;
    // The first half of an attack is the shot, so of four frames the first two show kick and flash
    // and the last two just the raised gun. The kick moves the hand in the side view and has no
    // effect on the wrench.
    float kick = attack ? (t < 0.5f ? -1.5f : 0) : 0;
    Vec shoulder{side ? 1.f : 0.f, -27 + bob};
    if (side) {
        // While walking the hand moves against the near leg at 0.4 of its swing: with the leg 6
        // forward, the hand goes from 7 back to 4.6.
        Vec hand = attack ? Vec{10 + kick, -24 + bob} : Vec{7 + swing * -0.4f, -19 + bob};
        if (L.weapon == 1) {
            // An attack sweeps the wrench through 160 degrees: frames at t = 0, 0.25, 0.5 and 0.75
            // use -100, -60, -20 and 20. The hand is placed again 9 units from the shoulder, so
            // the whole arm turns with the tool.
            float a = attack ? -100 + t * 160 : -30;
            hand = shoulder + rotated({9, 0}, a + 90);
            p.part(capsule(shoulder, hand, 2.6f), L.uniform, ol(p));
            // Arm and handle are turned by the same angle from perpendicular directions, so the
            // wrench stays at a right angle to the arm throughout the blow.
            Vec tip = hand + rotated({0, -13}, a + 90);
            // The open jaw is a disc with a smaller one cut out of it 3 units further along the
            // handle, so the gap faces away from the hand.
            p.part(unite(capsule(hand, tip, 1.8f),
                         subtract(circle(tip, 4), circle(tip + rotated({0, -3}, a + 90), 2.2f))),
                   steel, ol(p));
        } else {
            // The gun starts 4 units behind the hand and ends len - 4 in front of it, 13 for the
            // rifle and 5 for the pistol. The flash at len - 1 therefore sits 3 units beyond
            // either muzzle.
            float len = L.weapon == 0 ? 17.f : 9.f;
            p.part(capsule(hand + Vec{-4, 1}, hand + Vec{len - 4, -1}, L.weapon == 0 ? 1.9f : 1.6f), gunmetal,
                   ol(p));
            if (L.weapon == 0) p.part(box(hand + Vec{-6, 2}, {3, 2}, 1), woodDark, ol(p));
            // Arm and hand go over the gun so that the hand appears to grip it.
            p.part(capsule(shoulder, hand, 2.6f), L.uniform, ol(p));
            p.part(circle(hand, 2.4f), L.skin, ol(p));
            if (attack && t < 0.5f) flash(p, hand + Vec{len - 1, -1}, 5);
        }
    } else {
        Vec lh{-8, -18 + bob}, rh{8, -18 + bob};
        if (attack) lh = {-6, -23 + bob}, rh = {6, -23 + bob};
        p.part(capsule(shoulder + Vec{-tw + 1, 0}, lh, 2.6f), L.uniform, ol(p));
        p.part(capsule(shoulder + Vec{tw - 1, 0}, rh, 2.6f), L.uniform, ol(p));
        // The weapon is drawn in the front view alone; from behind just the arms and hands are
        // seen. The hands follow after this block so that they cover the grip.
        if (f == Facing::Down) {
            if (L.weapon == 1)
                p.part(unite(capsule(rh, rh + Vec{5, -12}, 1.8f), circle(rh + Vec{5, -13}, 3.5f)), steel,
                       ol(p));
            else
                p.part(capsule(lh, rh + Vec{L.weapon == 0 ? 5.f : 1.f, -4}, 1.9f), gunmetal, ol(p));
            if (attack && t < 0.5f && L.weapon != 1) flash(p, rh + Vec{6, -5}, 5);
        }
        p.part(circle(lh, 2.4f), L.skin, ol(p));
        p.part(circle(rh, 2.4f), L.skin, ol(p));
    }
}

// ---------------------------------------------------------------- vehicles

const Color enemy = hex(0x9b4d3a), enemyDark = hex(0x6b3328), enemyHull = hex(0x8a7a4a);

void tank(Painter& p, Facing f, float t, bool wreck) {
    // A wreck is the same drawing in darkened colours with smoke added at the end, so changes to
    // the shape carry over to the death frames.
    Color hull = wreck ? shade(enemyHull, -0.55f) : enemyHull,
          metalC = wreck ? shade(gunmetal, -0.5f) : gunmetal;
    p.shadow({0, -2}, {30, 6});
    bool side = f == Facing::Right || f == Facing::Left;
    if (side) {
        p.part(capsule({-22, -8}, {22, -8}, 7.5f), metalC, ol(p));
        for (int i = 0; i < 5; i++) p.part(circle({-18.f + i * 9, -8}, 4), steel, 1.2f);
        // The track marks move by exactly one gap of 8 while t goes from 0 to 1, so the last walk
        // frame leads into the first without a jump. A step of 0.25 moves them 2 units. The front
        // and back views do the same with a gap of 6.
        float shift = std::fmod(t * 8, 8.f);
        for (float x = -24 + shift; x < 25; x += 8) p.fill(box({x, -1.2f}, {1, 1}), withAlpha(kInk, 0.8f));
        p.part(polygon({{-26, -14}, {26, -14}, {20, -24}, {-22, -24}}), hull, ol(p), true);
        p.part(capsule({4, -30}, {34, -30}, 2.6f), metalC, ol(p));
        p.part(box({-2, -30}, {11, 7}, 4), hull, ol(p), true);
        p.fill(star({-6, -30}, 3, 1.3f, 5), withAlpha(red, wreck ? 0.3f : 1));
    } else {
        p.part(box({-15, -11}, {5, 11}, 3), metalC, ol(p));
        p.part(box({15, -11}, {5, 11}, 3), metalC, ol(p));
        float shift = std::fmod(t * 6, 6.f);
        for (float y = -20 + shift; y < -1; y += 6) {
            p.fill(box({-15, y}, {4, 0.8f}), withAlpha(kInk, 0.7f));
            p.fill(box({15, y}, {4, 0.8f}), withAlpha(kInk, 0.7f));
        }
        p.part(box({0, -15}, {11, 10}, 3), hull, ol(p), true);
        p.part(circle({0, -24}, 9), hull, ol(p), true);
        // Pointing at the viewer, the gun shrinks to its round muzzle; from behind it shows as a
        // barrel rising past the turret.
        if (f == Facing::Down)
            p.part(circle({0, -20}, 3.5f), metalC, ol(p));
        else
            p.part(capsule({0, -28}, {0, -40}, 2.6f), metalC, ol(p));
    }
    if (wreck) smoke(p, {0, -34}, 7, 0.7f);
}

void helicopter(Painter& p, Facing f, float t, bool wreck) {
    Color body = wreck ? shade(enemy, -0.55f) : enemy;
    // The shadow stays on the ground at y = 0 while the body is centred at -34; that gap is what
    // makes the machine look airborne. The airship uses the same device with its centre at -40.
    p.shadow({0, 0}, {18, 4}, 0.25f);
    bool side = f == Facing::Right || f == Facing::Left;
    // Half the width of the rotor, seen edge on. The walk frames alternate between 36 and 6, which
    // reads as spinning; a wreck has no rotor.
    float rotor = 6 + 30 * std::fabs(std::cos(t * kPi * 2));
    float y = -34;
    if (side) {
        p.part(capsule({-30, y - 2}, {-8, y}, 3), body, ol(p));
        p.part(polygon({{-33, y - 10}, {-28, y - 10}, {-26, y - 2}, {-32, y - 2}}), body, ol(p));
        p.part(ellipse({2, y}, {15, 10}), body, ol(p), true);
        p.part(intersect(ellipse({6, y - 1}, {10, 7}), box({12, y - 3}, {6, 6})), waterLight, ol(p), true);
        p.part(capsule({-8, y + 12}, {12, y + 12}, 1.3f), gunmetal, ol(p));
        p.fill(capsule({-4, y + 8}, {-6, y + 12}, 1), gunmetal);
        p.fill(capsule({8, y + 8}, {10, y + 12}, 1), gunmetal);
        p.part(box({0, y - 11}, {2, 2}), gunmetal, 1.2f);
        if (!wreck) p.fill(ellipse({0, y - 13}, {rotor, 1.8f}), withAlpha(kInk, 0.75f));
        p.fill(circle({-30, y - 4}, 5), withAlpha(kInk, 0.35f), 1.5f);
    } else {
        p.part(capsule({0, y - (f == Facing::Up ? 0 : 0)}, {0, y + (f == Facing::Up ? -16 : 10)}, 2.5f), body,
               ol(p));
        p.part(circle({0, y}, 11), body, ol(p), true);
        if (f == Facing::Down) p.part(ellipse({0, y + 1}, {7, 5}), waterLight, ol(p), true);
        if (!wreck) p.fill(ellipse({0, y - 12}, {rotor, 1.8f}), withAlpha(kInk, 0.75f));
    }
    if (wreck) smoke(p, {0, y - 8}, 6, 0.7f);
}

void airship(Painter& p, Facing f, float t, bool wreck) {
    Color bag = wreck ? shade(red, -0.5f) : red;
    p.shadow({0, 0}, {22, 4}, 0.22f);
    float y = -40;
    bool side = f == Facing::Right || f == Facing::Left;
    if (side) {
        p.part(polygon({{-26, y}, {-36, y - 12}, {-30, y}, {-36, y + 12}}), enemyDark, ol(p));
        p.part(ellipse({0, y}, {28, 13}), bag, ol(p), true);
        // The stripes are clipped by the same ellipse as the bag so they do not spill over its
        // edge. If the bag is resized, this ellipse must change with it.
        for (float x : {-12.f, 0.f, 12.f})
            p.fill(intersect(ellipse({0, y}, {28, 13}), box({x, y}, {1.5f, 14})), withAlpha(cream, 0.5f));
        p.part(box({2, y + 17}, {9, 4}, 2), wood, ol(p));
        p.fill(capsule({-4, y + 12}, {-4, y + 14}, 0.8f), kInk);
        p.fill(capsule({8, y + 12}, {8, y + 14}, 0.8f), kInk);
        float blade = 5 * std::fabs(std::cos(t * kPi * 4)) + 1;
        p.part(box({-10, y + 17}, {1.5f, blade}, 1), gunmetal, 1.2f);
    } else {
        p.part(circle({0, y}, 14), bag, ol(p), true);
        p.fill(intersect(circle({0, y}, 14), box({0, y}, {1.5f, 15})), withAlpha(cream, 0.5f));
        p.part(box({0, y + 18}, {6, 4}, 2), wood, ol(p));
        p.part(polygon({{-2, y - 14}, {2, y - 14}, {1, y - 22}, {-1, y - 22}}), enemyDark, ol(p));
    }
    if (wreck) smoke(p, {0, y - 6}, 7, 0.7f);
}

void boat(Painter& p, Facing f, float t, bool wreck) {
    Color hull = wreck ? shade(stoneDark, -0.5f) : stoneDark;
    float ph = t * 2 * kPi;
    bool side = f == Facing::Right || f == Facing::Left;
    // A foam ring on the water instead of a shadow.
    p.fill(ellipse({0, -3}, {side ? 32.f : 16.f, 6}), withAlpha(waterLight, 0.45f), 2);
    // In side view the foam trails from the stern at x = -30, -36 and -42, fading with distance
    // and drifting back by up to one gap of 6. In the other views three flecks side by side slide
    // down over 4 units, out of step with one another.
    for (int i = 0; i < 3; i++) {
        float x = side ? -30 - i * 6 - std::fmod(t * 6, 6.f) : (i - 1) * 8.f;
        float yy = side ? -4 : -2 + std::fmod(t * 4 + i, 4.f);
        p.fill(ellipse({x, yy}, {3.5f, 1.6f}), withAlpha(white, 0.7f - i * 0.15f));
    }
    // The bob is added to the hull and everything on it but not to the foam, so the boat rocks on
    // still water.
    float bob = std::sin(ph) * 1;
    if (side) {
        p.part(polygon({{-28, -12 + bob}, {30, -12 + bob}, {22, -2 + bob}, {-26, -2 + bob}}), hull, ol(p),
               true);
        p.fill(box({0, -9 + bob}, {26, 1.2f}), withAlpha(red, 0.9f));
        p.part(box({-6, -18 + bob}, {10, 6}, 2), cream, ol(p), true);
        p.fill(box({-3, -19 + bob}, {5, 2}), withAlpha(navy, 0.9f));
        p.part(capsule({8, -16 + bob}, {22, -19 + bob}, 1.8f), gunmetal, ol(p));
        p.part(capsule({-12, -22 + bob}, {-12, -30 + bob}, 1.6f), gunmetal, ol(p));
    } else {
        p.part(polygon({{-10, -12 + bob}, {10, -12 + bob}, {7, -2 + bob}, {0, 1 + bob}, {-7, -2 + bob}}),
               hull, ol(p), true);
        p.part(box({0, -18 + bob}, {7, 6}, 2), cream, ol(p), true);
        p.part(capsule({0, -22 + bob}, {0, -30 + bob}, 1.6f), gunmetal, ol(p));
    }
    if (wreck) smoke(p, {0, -26}, 6, 0.7f);
}

// ---------------------------------------------------------------- sheets

const Look kSoldier{enemy, enemyDark, skin, 0, 0, false};

struct CreepKind {
    const char* name;
    const char* what;
    // Frame size in pixels, not design units, so kCreepScale has to be allowed for. The
    // helicopter's rotor reaches 36 units, or 46.8 pixels, to either side, within the 52 that half
    // of its 104 offers.
    int w, h;
    int kind;  // 0 soldier, 1 tank, 2 helicopter, 3 airship, 4 boat
};

// Creeps are drawn a third larger than their design units, to read well beside the towers.
constexpr float kCreepScale = 1.3f;

// creepImage takes a position in this table, so reordering the rows changes what its callers get;
// the last column selects the drawing routine.
const CreepKind kCreeps[] = {
    {"soldier", "earth creep: rifleman", 84, 72, 0},  {"tank", "earth creep: light tank", 104, 84, 1},
    {"helicopter", "sky creep: gunship", 104, 94, 2}, {"airship", "sky creep: bomber airship", 114, 104, 3},
    {"boat", "sea creep: gunboat", 104, 62, 4},
};

void drawCreep(Painter& p, int kind, Facing f, int pose, float t) {
    // Pose 3 has a meaning for vehicles alone, which ignore the other poses. The soldier gets the
    // pose as it is, and person has no branch for 3, so his death is made by turning an idle
    // figure instead.
    bool wreck = pose == 3;
    switch (kind) {
        case 0:
            person(p, kSoldier, f, pose, t);
            break;
        case 1:
            tank(p, f, t, wreck);
            break;
        case 2:
            helicopter(p, f, t, wreck);
            break;
        case 3:
            airship(p, f, t, wreck);
            break;
        case 4:
            boat(p, f, t, wreck);
            break;
    }
}

std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

const char* facingName(Facing f) {
    return f == Facing::Right ? "right" : f == Facing::Left ? "left" : f == Facing::Down ? "down" : "up";
}

// One frame: the actor drawn at its feet, 4 px above the frame's bottom edge.
template <class Draw>
Image frameImage(int w, int h, float scale, Facing f, Draw draw) {
    Image img(w, h);
    Painter p(img);
    // The origin is the middle of the bottom edge, less 4 pixels, so feet line up across frames of
    // different sizes.
    p.origin = {w / 2.f, h - 4.f};
    p.scale = scale;
    // Left is the right-facing drawing on a mirrored painter, so the callback is given Right and
    // never sees Left. It gets the painter by reference and may still move or turn it before
    // drawing, as the death frames do.
    p.flipX = f == Facing::Left;
    draw(p, f == Facing::Left ? Facing::Right : f);
    return img;
}

// Must stay in the same order as heroKinds(), since one index is used for both.
const Look kHeroLooks[] = {
    {hex(0x3d6fc4), hex(0x24345f), skin, 1, 0, true},
    {hex(0xe58a2e), hex(0xf7cf3a), hex(0xe0a878), 2, 1, true},
    {hex(0xeeeeee), hex(0xf5f5f5), hex(0xc98e62), 3, 2, true},
};

}  // namespace

const std::vector<TowerKind>& towerKinds() {
    // Built on the first call and shared afterwards. The position in this list is the kind number
    // that drawTower switches on, so a new tower needs a row here and a case there; without the
    // case just the base would appear.
    static const std::vector<TowerKind> kinds = {
        {"gun", "machine-gun tower: fast shots at earth and sky"},
        {"cannon", "cannon tower: slow splash shells at earth and sea"},
        {"rocket", "rocket tower: homing rockets at sky"},
        {"tesla", "tesla tower: lightning that jumps between creeps"},
        {"ice", "ice tower: slows creeps and lays ice on the road"},
        {"flame", "flame tower: sets creeps on fire"},
    };
    return kinds;
}

void drawTower(Painter& p, int kind, int level, int fire) {
    // The turret is drawn larger than the base so that the kinds read at a glance.
    float top = towerBase(p, level);
    // A copy, so moving and enlarging the turret leaves the caller's painter as it was.
    Painter t = p;
    // top is in local units and the origin in image units, hence the multiplication. For a
    // 128-pixel-high image the scale is about 1.10, which puts a level 3 turret some 42 pixels
    // above the tower's foot.
    t.origin = p.origin + Vec{0, top * p.scale};
    t.scale = p.scale * 1.3f;
    // The copied origin already lies on top of the base, so the turrets start from zero.
    float ty = 0;
    Painter& q = t;
    switch (kind) {
        case 0:
            gunTurret(q, ty, level, fire);
            break;
        case 1:
            cannonTurret(q, ty, level, fire);
            break;
        case 2:
            rocketTurret(q, ty, level, fire);
            break;
        case 3:
            teslaTurret(q, ty, level, fire);
            break;
        case 4:
            iceTurret(q, ty, level, fire);
            break;
        case 5:
            flameTurret(q, ty, level, fire);
            break;
    }
}

Image towerImage(int kind, int level, int fire, int w, int h) {
    Image img(w, h);
    Painter p(img);
    // The height of the image stands for 116 units whatever its size. The tower is set 4 units
    // left of centre to leave more room on the right, where barrels and flames point.
    p.scale = h / 116.f;
    p.origin = {w / 2.f - 4 * p.scale, h - 6 * p.scale};
    drawTower(p, kind, level, fire);
    return img;
}

Image creepImage(int creep, Facing facing, int frame) {
    // creep is used as an index without a check, so it must be a valid row of kCreeps.
    const CreepKind& c = kCreeps[creep];
    // The same size, scale and timing as the walk frames in makeCreeps, so frame 0 to 3 gives the
    // same pictures as the sheet.
    return frameImage(c.w, c.h, kCreepScale, facing,
                      [&](Painter& p, Facing g) { drawCreep(p, c.kind, g, 1, frame / 4.f); });
}

Image heroFrame(int hero, Facing facing, int pose, int frame) {
    return frameImage(72, 88, 1.5f, facing,
                      [&](Painter& p, Facing g) { drawHero(p, hero, g, pose, frame / 4.f); });
}

const std::vector<HeroKind>& heroKinds() {
    static const std::vector<HeroKind> kinds = {
        {"hero1", "hero 1, the commander: rifle, blue beret"},
        {"hero2", "hero 2, the engineer: wrench, hard hat"},
        {"hero3", "hero 3, the medic: pistol, red-cross cap"},
    };
    return kinds;
}

void drawHero(Painter& p, int hero, Facing facing, int pose, float t) {
    person(p, kHeroLooks[hero], facing, pose, t);
}

Image heroImage(int hero, int size) {
    Image img(size, size);
    Painter p(img);
    // The square is 50 units high with the feet 3 units from the bottom. The hats reach about 44
    // units up, so the figure fits at any size; a size of 100 gives a scale of 2 and feet at y =
    // 94.
    p.scale = size / 50.f;
    p.origin = {size / 2.f, size - 3 * p.scale};
    drawHero(p, hero, Facing::Down, 0, 0);
    return img;
}

void makeTowers(Pack& pack) {
    for (int k = 0; k < int(towerKinds().size()); k++) {
        std::vector<Frame> frames;
        std::string name = towerKinds()[k].name;
        for (int level = 1; level <= 3; level++)
            for (int fire = 0; fire < 3; fire++) {
                // Nine frames per tower: one idle and two firing for each level, such as
                // tower_gun_l1_idle_01.png followed by tower_gun_l1_fire_01.png.
                std::string frame = "tower_" + name + "_l" + std::to_string(level) +
                                    (fire == 0 ? "_idle_01.png" : "_fire_" + two(fire) + ".png");
                frames.push_back({frame, towerImage(k, level, fire, 112, 128)});
            }
        pack.sheet("images/towers/" + name, std::move(frames),
                   towerKinds()[k].what + std::string(", three levels"));
    }
}

void makeCreeps(Pack& pack) {
    const Facing facings[] = {Facing::Right, Facing::Left, Facing::Down, Facing::Up};
    for (const CreepKind& c : kCreeps) {
        std::vector<Frame> frames;
        for (Facing f : facings)
            for (int i = 0; i < 4; i++)
                frames.push_back({std::string(c.name) + "_walk_" + facingName(f) + "_" + two(i + 1) + ".png",
                                  frameImage(c.w, c.h, kCreepScale, f, [&](Painter& p, Facing g) {
                                      drawCreep(p, c.kind, g, 1, i / 4.f);
                                  })});
        for (int i = 0; i < 3; i++) {
            // A rifleman falls backwards about his heels; a vehicle burns out where it stood.
            bool person = c.kind == 0;
            Image img = frameImage(c.w, c.h, kCreepScale, Facing::Right, [&](Painter& p, Facing g) {
                // The turns are 30, 60 and 90 degrees. The soldier is about 57 pixels tall and
                // ends up lying to the left, so the feet are first moved 18 pixels right, from x =
                // 42 to 60, to keep his head inside the frame.
                if (person) p.origin = p.origin + Vec{18, 0}, p.rotation = -30.f * (i + 1);
                drawCreep(p, c.kind, g, person ? 0 : 3, i / 3.f);
            });
            // The body fades as it falls, to 1, 0.75 and 0.5 of its opacity.
            img.multiplyAlpha(1 - i * 0.25f);
            frames.push_back({std::string(c.name) + "_die_" + two(i + 1) + ".png", img});
        }
        pack.sheet("images/creeps/" + std::string(c.name), std::move(frames),
                   std::string(c.what) + ", walk in four facings and death");
    }
}

namespace {

// A person's sheet: idle, walk in four facings, attack to both sides and a fall.
std::vector<Frame> personFrames(const std::string& name, const Look& look, float scale) {
    const Facing facings[] = {Facing::Right, Facing::Left, Facing::Down, Facing::Up};
    // Fractions are cut off: a scale of 1.5 gives 72 by 87 pixels and 1.3 gives 62 by 75.
    int w = int(48 * scale), h = int(58 * scale);
    std::vector<Frame> frames;
    auto draw = [&](Facing f, int pose, float t) {
        return frameImage(w, h, scale, f, [&](Painter& p, Facing g) { person(p, look, g, pose, t); });
    };
    for (int i = 0; i < 4; i++)
        frames.push_back({name + "_idle_" + two(i + 1) + ".png", draw(Facing::Down, 0, i / 4.f)});
    for (Facing f : facings)
        for (int i = 0; i < 4; i++)
            frames.push_back(
                {name + "_walk_" + facingName(f) + "_" + two(i + 1) + ".png", draw(f, 1, i / 4.f)});
    for (Facing f : {Facing::Right, Facing::Left})
        for (int i = 0; i < 4; i++)
            frames.push_back(
                {name + "_attack_" + facingName(f) + "_" + two(i + 1) + ".png", draw(f, 2, i / 4.f)});
    for (int i = 0; i < 2; i++) {
        // Wider than the other frames, so the fallen body fits; the feet stay centred.
        Image img = frameImage(int(80 * scale), h, scale, Facing::Right, [&](Painter& p, Facing g) {
            // Two stages of the fall, at 40 and 80 degrees, turned about the feet because they are
            // the painter's origin.
            p.rotation = -40.f * (i + 1);
            person(p, look, g, 0, 0);
        });
        img.multiplyAlpha(1 - i * 0.3f);
        frames.push_back({name + "_die_" + two(i + 1) + ".png", img});
    }
    return frames;
}

const Look kDesant{hex(0x5f7a3a), hex(0x44592a), skin, 0, 0, false};

}  // namespace

void makeHeroes(Pack& pack) {
    // h picks both the name and the look, which is why the two tables have to agree in order and
    // length.
    for (int h = 0; h < int(heroKinds().size()); h++)
        pack.sheet("images/heroes/" + std::string(heroKinds()[h].name),
                   personFrames(heroKinds()[h].name, kHeroLooks[h], 1.5f),
                   std::string(heroKinds()[h].what) + ", idle, walk, attack and death");

    // The paratroopers the desant skill drops: a fall under the canopy, then a soldier.
    std::vector<Frame> desant = personFrames("desant", kDesant, 1.3f);
    for (int i = 0; i < 2; i++) {
        Image img(88, 148);
        Painter p(img);
        // The same scale and foot margin as the other paratrooper frames, in a taller image that
        // leaves room for the canopy.
        p.origin = {44, 144}, p.scale = 1.3f;
        float sway = i ? 4.f : -4.f;
        // Set before anything is drawn, so canopy, lines and soldier swing together about the
        // feet, 4 degrees to one side and then to the other.
        p.rotation = sway;
        // The box keeps the part of the circle above y = -69, which leaves a dome.
        Shape canopy = intersect(circle({0, -70}, 30), box({0, -84}, {32, 15}));
        // The lines are drawn first so that the canopy covers their upper ends and the soldier's
        // head hides the point at y = -40 where they meet.
        for (float x : {-26.f, 0.f, 26.f}) p.fill(capsule({x, -70}, {0, -40}, 0.7f), kInk);
        p.part(canopy, hex(0xe9e2cf), 2, true);
        // The stripe reuses the canopy as its clip, and its colour is the uniform colour of
        // kDesant.
        p.fill(intersect(canopy, box({0, -84}, {6, 16})), withAlpha(hex(0x5f7a3a), 0.8f));
        person(p, kDesant, Facing::Down, 0, 0.25f * i);
        desant.push_back({"desant_fall_" + two(i + 1) + ".png", img});
    }
    pack.sheet("images/units/desant", std::move(desant),
               "paratrooper of the desant skill: fall, idle, walk, attack and death");

    // The land mine a skill or bonus item lays, with a blinking light.
    std::vector<Frame> mine;
    for (int i = 0; i < 2; i++) {
        Image img(48, 32);
        Painter p(img);
        // No origin or scale is set here; the mine is laid out around x = 24, the middle of the
        // 48-pixel frame.
        p.shadow({24, 24}, {20, 6});
        p.part(ellipse({24, 20}, {18, 8}), gunmetal, 2, true);
        // The second frame is the lit one: a brighter lamp with a glow over it.
        p.part(box({24, 14}, {5, 4}, 2), i ? red : redDark, 1.5f, true);
        if (i) p.glow({24, 12}, 10, withAlpha(healRed, 0.8f));
        mine.push_back({"landmine_idle_" + two(i + 1) + ".png", img});
    }
    pack.sheet("images/units/landmine", std::move(mine), "land mine, blinking");
}

}  // namespace assetgen
