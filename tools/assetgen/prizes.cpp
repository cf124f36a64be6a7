// The daily gift window, the prize wheel and the slot machine.
#include <cmath>
#include <string>

#include "tools/assetgen/art.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

using namespace pal;

// A wedge of the disc from angle a to b (radians).
Shape wedge(Vec c, float r, float a, float b) {
    std::vector<Vec> points{c};
    for (int i = 0; i <= 12; i++) {
        float t = a + (b - a) * float(i) / 12.f;
        points.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return polygon(points);
}

}  // namespace

void makePrizePictures(Pack& pack) {
    // Gift boxes of the days in a row: today's and the days before lit, the days to come dim.
    {
        Image lit(140, 160), dim(140, 160);
        Painter a(lit), b(dim);
        a.part(box({70, 80}, {62, 72}, 14), gold, 4, true);
        a.fill(box({70, 80}, {52, 62}, 10), withAlpha(white, 0.18f));
        b.part(box({70, 80}, {62, 72}, 14), panelLight, 4, false);
        pack.png("images/daily/box_1.png", lit, "daily gift box, day reached");
        pack.png("images/daily/box_0.png", dim, "daily gift box, day to come");
    }
    // The gift kinds by number: gold, fuel, tickets, bonus items 1 to 5 and any other item.
    const std::pair<int, const char*> kinds[] = {
        {0, "gold"},       {1, "fuel"},          {6, "ticket"},      {7, "bonus_bomb"}, {8, "bonus_freeze"},
        {9, "bonus_heal"}, {10, "bonus_damage"}, {11, "bonus_gold"}, {12, "bonus_gold"}};
    for (const auto& [kind, name] : kinds)
        pack.png("images/daily/gift_" + std::to_string(kind) + ".png", icon(name, 96),
                 std::string("daily gift of kind ") + std::to_string(kind));
    // The wheel: eight coloured wedges, the first centred on the pointer at the top.
    {
        const float pi = 3.14159265f;
        Image wheel(440, 440);
        Painter p(wheel);
        p.part(circle({220, 220}, 214), goldDark, 6, false);
        const Color colours[] = {red, blue, button, purple};
        for (int i = 0; i < 8; i++) {
            float mid = pi / 2 - float(i) * pi / 4;
            p.fill(wedge({220, 220}, 200, mid - pi / 8, mid + pi / 8), colours[i % 4]);
        }
        p.part(circle({220, 220}, 34), gold, 4, true);
        pack.png("images/roulete/wheel.png", wheel, "prize wheel, eight places");
        Image pointer(60, 80);
        Painter q(pointer);
        q.part(polygon({{6, 76}, {54, 76}, {30, 6}}), red, 3, true);
        pack.png("images/roulete/pointer.png", pointer, "prize wheel pointer, pointing down");
    }
    // The slot machine: a reel strip of three sections (0 gold, 1 star, 2 the seven) from the
    // bottom up, and the machine's frame.
    {
        Image reel(120, 360);
        Painter p(reel);
        p.fill(box({60, 180}, {60, 180}), cream);
        const char* symbols[] = {"gold", "star", "ticket"};
        for (int k = 0; k < 3; k++) {
            Image symbol = icon(symbols[k], 96);
            reel.blit(symbol, 12, 360 - 120 * (k + 1) + 12);
        }
        pack.png("images/slotmachine/reel.png", reel, "slot machine reel strip: gold, star, seven (ticket)");
        Image frame(520, 260);
        Painter f(frame);
        f.part(box({260, 130}, {254, 124}, 20), redDark, 6, true);
        f.fill(box({260, 130}, {200, 70}, 6), withAlpha(kInk, 0.5f));
        pack.png("images/slotmachine/frame.png", frame, "slot machine frame behind the reels");
    }
}

}  // namespace assetgen
