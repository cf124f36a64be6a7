// A battle screen put together from the generated pictures, to judge them side by side
// the way a player sees them (the --mockup option). Nothing of it goes into the pack.
#include "tools/assetgen/mockup.h"

#include "tools/assetgen/draw.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

// Places a picture with its bottom centre (its feet) at the point.
void stand(Image& dst, const Image& img, Vec feet) {
    dst.blit(img, int(feet.x - img.width() / 2.f), int(feet.y - img.height() + 4));
}
void centre(Image& dst, const Image* img, Vec at) {
    if (img) dst.blit(*img, int(at.x - img->width() / 2.f), int(at.y - img->height() / 2.f));
}

}  // namespace

Image battleMockup(const Pack& pack) {
    const Image* map = pack.preview("images/maps/map1.jpg");
    if (!map) return Image();
    Image screen = *map;
    const std::string gs = "images/gamescene/";

    // Tower places, some built on, one showing its range.
    struct Place {
        Vec at;
        int kind, level;
    };
    const Place places[] = {{{230, 290}, 0, 1},  {{420, 200}, 1, 2}, {{700, 380}, 3, 3},
                            {{640, 600}, -1, 0}, {{980, 500}, 4, 1}, {{1040, 200}, 2, 2},
                            {{1220, 520}, 5, 3}, {{120, 120}, -1, 0}};
    if (const Image* circle = pack.preview(gs + "circle.png")) {
        Image ring = circle->resized(360, 180);
        centre(screen, &ring, {700, 372});
    }
    for (const Place& p : places) {
        centre(screen,
               pack.preview(gs + (p.kind < 0 ? "active_slot/active_slot_04.png" : "unactive_slot.png")),
               p.at);
        if (p.kind >= 0)
            stand(screen, towerImage(p.kind, p.level, p.kind == 3 ? 1 : 0, 112, 128), p.at + Vec{0, 16});
    }

    // Creeps on the road, a helicopter above it, a hero holding a crossing.
    stand(screen, creepImage(0, Facing::Right, 1), {330, 196});
    stand(screen, creepImage(0, Facing::Right, 3), {380, 236});
    stand(screen, creepImage(1, Facing::Down, 0), {560, 452});
    stand(screen, creepImage(0, Facing::Right, 2), {760, 540});
    stand(screen, creepImage(2, Facing::Right, 1), {880, 420});
    stand(screen, heroFrame(0, Facing::Left, 2, 0), {620, 480});
    if (const Image* e = pack.preview("images/effects/ice_block.png")) stand(screen, *e, {1130, 330});

    // The head-up display.
    centre(screen, pack.preview(gs + "hud_panel.png"), {230, 40});
    centre(screen, pack.preview(gs + "icon_lifes.png"), {70, 40});
    centre(screen, pack.preview(gs + "icon_gold1.png"), {190, 40});
    centre(screen, pack.preview(gs + "icon_wave1.png"), {320, 40});
    auto label = [&](const std::string& text, Vec at) {
        Image t = renderText(text, "DejaVuSans-Bold.ttf", 26, pal::white, hex(0xffe08a), 2.5f, kInk);
        screen.blit(t, int(at.x), int(at.y - t.height() / 2.f));
    };
    label("20", {92, 40});
    label("350", {212, 40});
    label("3/12", {342, 40});
    centre(screen, pack.preview(gs + "icon_pause.png"), {1310, 56});
    centre(screen, pack.preview(gs + "button_shop.png"), {1206, 56});
    centre(screen, pack.preview(gs + "speed_button_x2.png"), {1102, 56});
    centre(screen, pack.preview(gs + "button_desant_2.png"), {64, 704});
    centre(screen, pack.preview(gs + "button_desant_1_1.png"), {168, 704});
    centre(screen, pack.preview("images/map/choose/icon_heroes/hero1.png"), {272, 704});
    centre(screen, pack.preview(gs + "wave_direction1.png"), {60, 200});
    centre(screen, pack.preview(gs + "wave_direction2.png"), {110, 200});
    return screen;
}

}  // namespace assetgen
