// Screens' pictures: buttons, panels, icons, bars, the battle interface folder, the level
// map's marks, the laboratory, shop and hero-room pictures, the logo and the loading mark.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

using namespace pal;

// The suffix is part of the picture's file name, so changing a letter here renames files across
// the button sets. Whatever is neither Normal nor Selected gets "_d".
const char* stateSuffix(ButtonState s) {
    return s == ButtonState::Normal ? "_n" : s == ButtonState::Selected ? "_s" : "_d";
}
const ButtonState kStates[] = {ButtonState::Normal, ButtonState::Selected, ButtonState::Disabled};

// A framed panel: dark body with an inner bevel and a gold rim.
Image panelImage(int w, int h, Color body, float corner, bool rivets) {
    // The margin of 3 around the frame leaves room for the ink outline, which reaches 2.5 beyond
    // it. The layers go from back to front: ink, gold, ink again, then the body.
    Image img(w, h);
    Painter p(img);
    Vec c{w / 2.f, h / 2.f}, half{w / 2.f - 3, h / 2.f - 3};
    p.fill(offset(box(c, half, corner), 2.5f), kInk);
    // Gold fills the whole frame here, and the inner box painted later covers it except for a rim
    // 6 wide.
    p.fill(box(c, half, corner), Fill::linear(shade(gold, 0.2f), goldDark, {0, 0}, {0, float(h)}));
    // The inner corner is 5 less than the outer one, so the two curves run nearly side by side: 18
    // becomes 13. The lower bound of 2 keeps it positive for small corners.
    Shape inner = box(c, {half.x - 6, half.y - 6}, std::max(2.f, corner - 5));
    p.fill(offset(inner, 1.5f), withAlpha(kInk, 0.9f));
    p.fill(inner, Fill::linear(shade(body, 0.12f), shade(body, -0.2f), {0, 0}, {0, float(h)}));
    // A faint light band from y 9 to y 37. The inner box starts at y 9 too, and the band's height
    // stays 28 whatever the panel's size.
    p.fill(intersect(inner, box({c.x, 9 + 14}, {half.x, 14})), withAlpha(white, 0.06f));
    // The rivets sit 12 in from the edges, over the corners of the gold rim, so they have to come
    // after the body.
    if (rivets)
        for (Vec r : {Vec{12, 12}, Vec{w - 12.f, 12}, Vec{12, h - 12.f}, Vec{w - 12.f, h - 12.f}}) {
            p.part(circle(r, 3.5f), stoneLight, 1.5f, true);
        }
    return img;
}

// Draws either the empty frame or the fill of a bar. With frame set, the colours a and b are not
// used, so callers pass empty ones. The corner equals the half-height, which makes the ends fully
// round: h = 36 gives 16 for both. The height must be above 4, or the margins leave nothing to
// draw.
Image barImage(int w, int h, Color a, Color b, bool frame) {
    Image img(w, h);
    Painter p(img);
    Shape s = box({w / 2.f, h / 2.f}, {w / 2.f - 2, h / 2.f - 2}, h / 2.f - 2);
    if (frame) {
        p.fill(offset(s, 1.5f), kInk);
        p.fill(s, Fill::linear(panelDark, shade(panelDark, 0.15f), {0, 0}, {0, float(h)}));
        // The frame's light lies on the lower half, which makes the bar look hollow. The fill
        // below has it on the upper part, from 0.14 to 0.46 of the height, and so looks raised.
        p.fill(intersect(offset(s, -2), box({w / 2.f, h * 0.75f}, {float(w), h * 0.25f})),
               withAlpha(white, 0.08f));
    } else {
        p.fill(s, Fill::linear(a, b, {0, 0}, {0, float(h)}));
        p.fill(intersect(offset(s, -1.5f), box({w / 2.f, h * 0.3f}, {float(w), h * 0.16f})),
               withAlpha(white, 0.35f));
    }
    return img;
}

// Draws the round stone base for a tower. The geometry is fixed and only the rim colour and the
// glow vary, so pictures made here line up when shown one after another.
Image towerPlace(Color rim, float glow) {
    Image img(120, 76);
    Painter p(img);
    p.shadow({60, 44}, {54, 22}, 0.3f);
    // A glow of zero skips the halo. Otherwise the rim colour fades from the given alpha in the
    // centre to nothing at 58, close to the image's side edges.
    if (glow > 0)
        p.fill(ellipse({60, 38}, {58, 32}),
               Fill::radial(withAlpha(rim, glow), withAlpha(rim, 0), {60, 38}, 58), 2);
    p.part(ellipse({60, 40}, {46, 22}), stoneDark, 2);
    // The light stone lies 4 above the dark one, and the strip of dark left showing below reads as
    // the slab's thickness.
    p.part(ellipse({60, 36}, {42, 19}), stone, 2);
    // Eight joints between the stones; 0.785 radians is about 45 degrees, so they go once round.
    // They run from the slab's edge to the edge of the inner ellipse, which is painted next and
    // covers their inner ends.
    for (int i = 0; i < 8; i++) {
        Vec a = Vec{60, 36} + Vec{std::cos(i * 0.785f) * 42, std::sin(i * 0.785f) * 19};
        Vec b = Vec{60, 36} + Vec{std::cos(i * 0.785f) * 24, std::sin(i * 0.785f) * 11};
        p.fill(capsule(a, b, 0.7f), withAlpha(stoneDark, 0.8f));
    }
    p.part(ellipse({60, 36}, {24, 11}), stoneLight, 1.5f);
    p.outlineOnly(ellipse({60, 36}, {44, 20.5f}), withAlpha(rim, 0.9f), 2.5f);
    return img;
}

// Fixes the size at 96, the same as the cancel mark made for these buttons, so the mark covers the
// button exactly.
Image cooldownButton(const std::string& iconName, Color base, ButtonState state) {
    return roundButton(96, base, iconName, state);
}

// A dark translucent disc with the red cross on it. The scale is set before the disc, since both
// use the 64-unit box: radius 30 becomes 45 at size 96.
Image cancelMark(int size) {
    Image img(size, size);
    Painter p(img);
    p.scale = size / 64.f;
    p.fill(circle({32, 32}, 30), withAlpha(kInk, 0.55f));
    drawIcon(p, "cross_red");
    return img;
}

// Ten dots, 36 degrees apart, on a circle of 0.55 of the half-size. The picture holds one still
// position.
Image spinner(int size) {
    Image img(size, size);
    Painter p(img);
    float c = size / 2.f;
    p.fill(circle({c, c}, c - 2),
           Fill::radial(withAlpha(panelDark, 0.9f), withAlpha(panelDark, 0.0f), {c, c}, c - 2));
    for (int i = 0; i < 10; i++) {
        Vec d = Vec{c, c} + rotated({c * 0.55f, 0}, i * 36.f - 90);
        // k falls from 1 to 0.1 and drives size, colour and alpha together. At size 192 the first
        // dot has radius 12.48 and alpha 1, the last 7.3 and 0.415.
        float k = 1 - i / 10.f;
        p.part(circle(d, size * (0.035f + 0.03f * k)), withAlpha(mix(disabled, gold, k), 0.35f + 0.65f * k),
               1.5f);
    }
    return img;
}

// Draws a level's flag on a fixed 80 x 104 canvas. A locked flag takes the grey cloth whatever
// colour is passed, shows a lock and has no stars. An unlocked one has three star places, so stars
// = 0 gives three grey stars.
Image mapFlag(Color cloth, bool locked, int stars) {
    Image img(80, 104);
    Painter p(img);
    p.shadow({40, 96}, {20, 6});
    p.part(ellipse({40, 94}, {16, 6}), stoneDark, 2);
    p.part(capsule({30, 94}, {30, 16}, 2.5f), wood, 2);
    Shape cloth1 = polygon({{32, 16}, {70, 22}, {62, 34}, {70, 46}, {32, 46}});
    p.part(cloth1, locked ? disabled : cloth, 2, true);
    p.part(circle({30, 14}, 4), gold, 1.5f);
    if (locked) {
        // A copy of the painter carries the lock's scale and origin, so p keeps its own. At scale
        // 0.35 the 64-unit box becomes 22.4 wide, placed on the cloth.
        Painter q = p;
        q.scale = 0.35f, q.origin = {40, 20};
        drawIcon(q, "lock");
    }
    // The stars stand at x 24, 40 and 56, with the middle one 4 higher. They fill from the left:
    // stars = 2 gives gold, gold, grey.
    for (int i = 0; i < 3 && !locked; i++) {
        Vec c{24.f + i * 16, 70 - (i == 1 ? 4.f : 0)};
        p.part(star(c, 8, 3.6f, 5), i < stars ? gold : hex(0x5a5f72), 1.5f, i < stars);
    }
    return img;
}

// The shape depends on big alone: a star when set, a diamond when not. Level 3 is gold for both
// shapes; other levels look the same as level 1, purple for the star and green for the diamond.
Image skillMark(int level, bool big) {
    Image img(32, 32);
    Painter p(img);
    Color c = level == 3 ? gold : big ? purple : button;
    p.part(big ? star({16, 17}, 14, 6, 5) : polygon({{16, 3}, {29, 16}, {16, 29}, {3, 16}}), c, 2, true);
    return img;
}

// One to three small gold diamonds side by side: a skill slot's level.
Image skillBadge(int level) {
    Image img(48, 20);
    Painter p(img);
    for (int m = 0; m < level; m++) {
        // Centres the row on x 24 with a step of 14: level 1 gives 24, level 2 gives 17 and 31,
        // level 3 gives 10, 24 and 38. Four diamonds would begin at x -3 and no longer fit the 48
        // wide image.
        float x = 24 + (m - (level - 1) / 2.0f) * 14;
        p.part(polygon({{x, 3}, {x + 6, 10}, {x, 17}, {x - 6, 10}}), gold, 1, true);
    }
    return img;
}

// Paints the shield, a star, two crossed barrels and a red boss, from back to front. makeInterface
// places the emblem with the width of 300 written out as a number, so the canvas size can't change
// here alone.
Image logoEmblem() {
    Image img(300, 300);
    Painter p(img);
    Shape shield = polygon({{150, 20}, {262, 52}, {250, 170}, {150, 282}, {50, 170}, {38, 52}});
    p.part(shield, navy, 4, true);
    p.outlineOnly(offset(shield, -12), gold, 6);
    // Crossed cannons over a star.
    p.fill(star({150, 130}, 62, 26, 5), withAlpha(gold, 0.95f));
    for (float a : {-35.f, 35.f}) {
        // Both barrels start upright and turn around (150, 150), so they cross at that point. The
        // boss painted after the loop has the same centre and covers the crossing.
        Shape barrel = rotate(capsule({150, 200}, {150, 60}, 13), {150, 150}, a);
        p.part(barrel, gunmetal, 3, true);
    }
    p.part(circle({150, 150}, 22), red, 3, true);
    return img;
}

}  // namespace

void makeInterface(Pack& pack) {
    // The 1x1 white square every tinted bar and tap catcher is made of.
    Image square(1, 1);
    // Writes the pixel directly at full coverage; a drawn shape could come out with softened edges
    // at this size.
    square.over(0, 0, white, 1);
    pack.png("images/square.png", square, "1x1 white square");
    pack.png("images/loading.png", spinner(192), "loading mark: a ring of fading dots");

    // Logo sheet, loaded by the main menu under the name "logo".
    {
        Image title = renderText("REDOUBT", "DejaVuSans-Bold.ttf", 120, hex(0xfff4c2), goldDark, 7, kInk);
        Image subtitle =
            renderText("TOWER DEFENCE", "DejaVuSans-Bold.ttf", 40, white, hex(0xd7e4ff), 4, kInk);
        Image emblem = logoEmblem();
        // The wider of the title and the emblem sets the width, with 20 to spare on either side.
        // The subtitle isn't counted, so it has to be the narrower one.
        Image logo(std::max(title.width(), 300) + 40, 205 + title.height() + subtitle.height());
        logo.blit(emblem, (logo.width() - 300) / 2, 0);
        // The title starts at y 205 while the emblem reaches down to 300, so it overlaps the
        // emblem's lower 95 rows and must be placed after it.
        logo.blit(title, (logo.width() - title.width()) / 2, 205);
        // The subtitle is pulled up by 18 over the title's bottom rows, which leaves 18 free rows
        // at the foot of the logo.
        logo.blit(subtitle, (logo.width() - subtitle.width()) / 2, 205 + title.height() - 18);
        Image glow(320, 320);
        Painter g(glow);
        // Radius 158 around the centre of a 320 square keeps the glow 2 short of the edges, so it
        // isn't cut off.
        g.glow({160, 160}, 158, withAlpha(flame, 0.8f));
        pack.sheet("images/logo",
                   {{"logo.png", logo},
                    {"emblem.png", emblem},
                    {"title.png", title},
                    {"subtitle.png", subtitle},
                    {"glow.png", glow}},
                   "the game's logo: emblem with title, and its parts");
    }

    // Main menu progress bar (loading of the first screen).
    pack.png("images/maings/progbar1.png", barImage(420, 36, {}, {}, true), "progress bar background");
    // The fill is 12 narrower and 10 lower than its background. Centred on it, the fill leaves 6
    // of the frame at the ends and 5 above and below.
    pack.png("images/maings/progbar2.png",
             barImage(408, 26, shade(button, 0.2f), shade(button, -0.25f), false),
             "progress bar fill, green");
}

// Buttons in four colours and three states, round icon buttons, panels.
void makeButtons(Pack& pack) {
    const std::pair<const char*, Color> colours[] = {
        {"green", button}, {"red", red}, {"blue", blue}, {"gold", gold}};
    // Four colours, three states and two sizes make 24 files, named like button_green_n.png and
    // button_small_green_n.png.
    for (const auto& [name, c] : colours)
        for (ButtonState s : kStates) {
            pack.png(std::string("images/ui/button_") + name + stateSuffix(s) + ".png",
                     buttonFace(240, 84, c, s), std::string(name) + " text button");
            pack.png(std::string("images/ui/button_small_") + name + stateSuffix(s) + ".png",
                     buttonFace(150, 60, c, s), std::string(name) + " small text button");
        }
    // The first word is both the file name's middle part and the icon's key, so it must be a name
    // known to the icon table; any other word would give a face with no icon. The 19 entries in
    // three states make 57 files.
    const std::pair<const char*, Color> round[] = {
        {"close", red},      {"play", button},    {"pause", blue},       {"settings", blue},
        {"sound_on", blue},  {"sound_off", blue}, {"music_on", blue},    {"music_off", blue},
        {"back", blue},      {"next", button},    {"restart", gold},     {"shop", gold},
        {"upgrade", button}, {"sell", gold},      {"hero", blue},        {"check", button},
        {"speed", blue},     {"lock", disabled},  {"bonus_bomb", button}};
    for (const auto& [name, c] : round)
        for (ButtonState s : kStates)
            pack.png(std::string("images/ui/round_") + name + stateSuffix(s) + ".png",
                     roundButton(96, c, name, s), std::string("round button: ") + name);
    // The two large frames have rivets; the smaller ones that follow do without them.
    pack.png("images/ui/panel.png", panelImage(320, 240, panel, 18, true), "panel frame");
    pack.png("images/ui/dialog.png", panelImage(640, 440, panel, 26, true), "dialog frame");
    pack.png("images/ui/card.png", panelImage(180, 230, panelLight, 14, false), "item card frame");
    pack.png("images/ui/slot.png", panelImage(100, 100, panelDark, 14, false), "item slot frame");
    pack.png("images/ui/tooltip.png", panelImage(300, 120, panelDark, 12, false), "tooltip frame");
    {
        Image ribbon(480, 96);
        Painter p(ribbon);
        // The folded tails go first. The band spans x 50 to 430, so it covers the tails' inner
        // ends at 70 and 410, and they hang 6 lower than the band.
        p.part(polygon({{4, 30}, {70, 30}, {70, 86}, {4, 86}, {26, 58}}), redDark, 3);
        p.part(polygon({{476, 30}, {410, 30}, {410, 86}, {476, 86}, {454, 58}}), redDark, 3);
        p.part(box({240, 48}, {190, 32}, 6), red, 3, true);
        pack.png("images/ui/ribbon.png", ribbon, "title ribbon for dialogs");
        Image shade9(64, 64);
        Painter s(shade9);
        // The box has the image's full size and no rounding, so the dark colour reaches the edges
        // and stretched copies show no border.
        s.fill(box({32, 32}, {32, 32}), withAlpha(kInk, 0.6f));
        pack.png("images/ui/dim.png", shade9, "translucent dark square behind windows");
    }
    // Takes the names from the icon table, so an icon added there gets its 64-pixel file without a
    // change here.
    for (const std::string& name : iconNames())
        pack.png("images/ui/icons/" + name + ".png", icon(name, 64), "icon: " + name);
    pack.png("images/ui/star_big.png", icon("star", 128), "result star, earned");
    pack.png("images/ui/star_big_empty.png", icon("star_empty", 128), "result star, not earned");
    // The background is 4 larger than the fill in both directions, which leaves a border of 2 when
    // the fill is centred.
    pack.png("images/ui/healthbar_bg.png", barImage(64, 12, {}, {}, true), "unit health bar background");
    pack.png("images/ui/healthbar_fill.png", barImage(60, 8, heal, shade(heal, -0.35f), false),
             "unit health bar fill");
    pack.png("images/ui/bar_bg.png", barImage(300, 30, {}, {}, true), "general progress bar background");
    // The three general fills share the size 290 x 22 and can be swapped on the one 300 x 30
    // background, with 5 left at the ends and 4 above and below.
    pack.png("images/ui/bar_fill_green.png",
             barImage(290, 22, shade(button, 0.2f), shade(button, -0.25f), false),
             "general progress bar fill, green");
    pack.png("images/ui/bar_fill_blue.png", barImage(290, 22, shade(blue, 0.3f), shade(blue, -0.2f), false),
             "general progress bar fill, blue (experience)");
    pack.png("images/ui/bar_fill_gold.png", barImage(290, 22, shade(gold, 0.2f), goldDark, false),
             "general progress bar fill, gold");
}

// The battle interface folder ("resourceGameSceneFolder").
void makeBattleInterface(Pack& pack) {
    const std::string gs = "images/gamescene/";
    {
        Image c(256, 256);
        Painter p(c);
        p.fill(circle({128, 128}, 125), withAlpha(white, 0.12f));
        p.outlineOnly(circle({128, 128}, 124), withAlpha(white, 0.85f), 3);
        pack.png(gs + "circle.png", c, "tower range circle, scaled to the range");
    }
    pack.png(gs + "unactive_slot.png", towerPlace(stoneLight, 0), "empty tower place");
    // Fifteen frames of one pulse. k starts at 0.5, peaks near 1 at frame 5 and drops near 0 at
    // frame 12. Dividing i - 1 by 15 stops the last frame one step before a full turn, so the loop
    // has no doubled frame.
    for (int i = 1; i <= 15; i++) {
        float k = 0.5f + 0.5f * std::sin((i - 1) / 15.f * 6.2832f);
        // Numbers below 10 get a leading zero, so the files run from active_slot_01 to
        // active_slot_15.
        pack.png(gs + "active_slot/active_slot_" + (i < 10 ? "0" : "") + std::to_string(i) + ".png",
                 towerPlace(mix(gold, white, k * 0.4f), 0.25f + 0.45f * k),
                 "tower place that can be built on, pulse frame");
        // The same padding after "100" gives 10001 to 10015. Frame 15 has its glow set to zero and
        // serves as the still picture, so the opponent's pulse itself has 14 frames.
        pack.png(gs + "opponent_slot/100" + (i < 10 ? "0" : "") + std::to_string(i) + ".png",
                 towerPlace(mix(red, healRed, k * 0.5f), i == 15 ? 0 : 0.2f + 0.4f * k),
                 i == 15 ? "opponent's tower place, still" : "opponent's tower place, pulse frame");
    }
    // Size 84 matches the tower buttons made below, so the lock can stand in a tower's place in
    // the menu.
    pack.png(gs + "menucreatetower/menu_lock2.png", roundButton(84, disabled, "lock", ButtonState::Normal),
             "build menu button of a locked tower");
    for (int k = 0; k < int(towerKinds().size()); k++) {
        std::string name = towerKinds()[k].name;
        for (ButtonState s : {ButtonState::Normal, ButtonState::Selected, ButtonState::Disabled}) {
            // Corner 42 is half of 84, which gives a round face like that of roundButton.
            Image b = buttonFace(84, 84, blue, s, 42);
            Image t = towerImage(k, 1, 0, 64, 74);
            // The tower is faded before it goes on the face, so the face keeps its own disabled
            // colour at full strength.
            if (s == ButtonState::Disabled) t.multiplyAlpha(0.5f);
            // An offset of 10 centres the 64 wide tower on the 84 wide face. When selected, the
            // tower drops by 2 while the face drops by about 4.
            b.blit(t, 10, s == ButtonState::Selected ? 2 : 0);
            pack.png(gs + "menucreatetower/icon_" + name + stateSuffix(s) + ".png", b,
                     "build menu button: " + name + " tower");
        }
    }
    for (const char* n : {"upgrade", "sell"})
        for (ButtonState s : kStates)
            pack.png(gs + "menucreatetower/button_" + n + stateSuffix(s) + ".png",
                     roundButton(72, std::string(n) == "sell" ? gold : button, n, s),
                     std::string("tower menu button: ") + n);
    // The confirm step: green while the price is covered, grey while it is not.
    for (ButtonState s : kStates) {
        pack.png(gs + "menucreatetower/confirm" + stateSuffix(s) + ".png",
                 roundButton(72, button, "check", s), "tower menus: confirm the tapped button");
        pack.png(gs + "menucreatetower/confirm_un" + stateSuffix(s) + ".png",
                 roundButton(72, disabled, "check", s), "tower menus: confirm while the gold is short");
        pack.png(gs + "menucreatetower/button_dig" + stateSuffix(s) + ".png",
                 roundButton(72, gold, "gold", s), "dig menu button: buy the tower place");
    }
    pack.png(gs + "menucreatetower/button_lock.png", roundButton(72, disabled, "lock", ButtonState::Normal),
             "tower menu mark: no more upgrades on this level");
    pack.png(gs + "button_shop.png", roundButton(96, gold, "shop", ButtonState::Normal),
             "battle shop button");
    pack.png(gs + "icon_pause.png", roundButton(96, blue, "pause", ButtonState::Normal),
             "battle pause button");
    pack.png(gs + "speed_button_x1.png", roundButton(96, blue, "speed_x1", ButtonState::Normal),
             "normal speed button");
    pack.png(gs + "speed_button_x2.png", roundButton(96, gold, "speed", ButtonState::Normal),
             "double speed button");
    // The file numbers and the icons don't follow each other: button_desant_2 shows the desant
    // skill, button_desant_1 the airstrike.
    const std::pair<const char*, const char*> skills[] = {{"button_desant_2", "skill_desant"},
                                                          {"button_desant_1", "skill_airstrike"}};
    for (const auto& [file, iconName] : skills) {
        // Here "_1" is the cooling picture, no suffix is the ready one and "_3" is the cancel
        // mark. The hero skills further down number theirs differently.
        pack.png(gs + file + "_1.png", cooldownButton(iconName, blue, ButtonState::Disabled),
                 "skill button, cooling down");
        pack.png(gs + file + ".png", cooldownButton(iconName, blue, ButtonState::Normal),
                 "skill button, ready");
        pack.png(gs + file + "_3.png", cancelMark(96), "skill button, cancel mark");
    }
    pack.png(gs + "lootdrop/button_picker_n.png", cooldownButton("bonus_gold", gold, ButtonState::Normal),
             "loot picker button");
    pack.png(gs + "lootdrop/button_picker_d.png", cooldownButton("bonus_gold", gold, ButtonState::Disabled),
             "loot picker button, cooling down");
    pack.png(gs + "wave_direction0.png", roundButton(72, red, "skill_airstrike", ButtonState::Normal),
             "next wave button, sky route");
    pack.png(gs + "wave_direction1.png", roundButton(72, red, "waves", ButtonState::Normal),
             "next wave button, earth or sea route");
    {
        Image arrow(48, 48);
        Painter p(arrow);
        p.part(polygon({{6, 14}, {26, 14}, {26, 4}, {44, 24}, {26, 44}, {26, 34}, {6, 34}}), gold, 2.5f,
               true);
        pack.png(gs + "wave_direction2.png", arrow, "next wave arrow");
        Image sweep(72, 72);
        Painter s(sweep);
        // The disc is drawn on a 72 x 72 canvas like the two route buttons, so it lies centred
        // over them when placed at the same point.
        s.fill(circle({36, 36}, 33), withAlpha(white, 0.45f));
        pack.png(gs + "wave_direction3.png", sweep, "next wave button sweep (radial timer)");
    }
    pack.png(gs + "icon_lifes.png", icon("lives", 40), "lives icon of the battle counters");
    pack.png(gs + "icon_gold1.png", icon("gold", 40), "gold icon of the battle counters");
    pack.png(gs + "icon_wave1.png", icon("waves", 40), "waves icon of the battle counters");
    pack.png(gs + "icon_wave_inf.png", icon("wave_inf", 40), "endless waves icon");
    pack.png(gs + "icon_score.png", icon("score", 40), "score icon of the battle counters");
    pack.png(gs + "icon_x.png", icon("cross_red", 48), "forbidden touch mark");
    {
        Image t(64, 64);
        Painter p(t);
        p.outlineOnly(ellipse({32, 32}, {26, 14}), withAlpha(white, 0.9f), 4);
        p.outlineOnly(ellipse({32, 32}, {14, 7}), withAlpha(white, 0.6f), 3);
        pack.png(gs + "empty_touch.png", t, "empty touch mark");
    }
    pack.png(gs + "hud_panel.png", panelImage(420, 64, panelDark, 20, false), "battle counters panel");
    // Hero skill buttons: the layout override points each hero skill at its own pictures.
    for (const char* skill : {"desant", "landmine"}) {
        const std::string base = gs + "heroskill/" + skill;
        // The icon's key is put together from the skill's name, so a skill added to this list
        // needs an icon called "skill_" plus that name.
        const std::string iconName = std::string("skill_") + skill;
        // For hero skills "_1" is cooling down, "_2" ready and "_3" the cancel mark, which has the
        // button's size of 72.
        pack.png(base + "_1.png", roundButton(72, olive, iconName, ButtonState::Disabled),
                 "hero skill button, cooling down");
        pack.png(base + "_2.png", roundButton(72, olive, iconName, ButtonState::Normal),
                 "hero skill button, ready");
        pack.png(base + "_3.png", cancelMark(72), "hero skill button, cancel mark");
    }
    for (const char* bonus : {"bonus_bomb", "bonus_freeze", "bonus_heal", "bonus_gold", "bonus_damage"})
        pack.png(gs + "boxmenu/" + bonus + ".png", roundButton(72, panelLight, bonus, ButtonState::Normal),
                 "bonus box button");
    // Heroes are counted from zero in the code and from one in the file names, so the order of
    // heroKinds() decides which portrait is hero1.
    for (int h = 0; h < int(heroKinds().size()); h++) {
        const std::string name = gs + "heroicon/hero" + std::to_string(h + 1);
        for (bool selected : {false, true}) {
            Image frame = panelImage(88, 88, selected ? gold : panelLight, 14, false);
            // The 72 wide portrait is centred across the 88 wide frame by the offset of 8; at y 6
            // it sits 2 above the middle.
            frame.blit(heroImage(h, 72), 8, 6);
            pack.png(name + (selected ? "_2.png" : "_1.png"), frame,
                     selected ? "hero portrait, selected" : "hero portrait");
        }
    }
    {
        Image ring(88, 88);
        Painter p(ring);
        // Only the outline is painted, on a canvas of the portrait's size, so the portrait shows
        // through the ring.
        p.outlineOnly(circle({44, 44}, 40), withAlpha(heal, 0.95f), 5);
        pack.png(gs + "heroicon/health.png", ring, "hero portrait health ring, swept by the health left");
    }
}

// Level map marks, choosers, laboratory, shop and hero-room pictures.
void makeScreenPictures(Pack& pack) {
    {
        // The two dots share their size and position and differ in colour alone, so they can be
        // mixed on one path.
        Image dot(20, 20), red2(20, 20);
        Painter a(dot), b(red2);
        a.part(circle({10, 10}, 6), cream, 2, true);
        b.part(circle({10, 10}, 6), red, 2, true);
        pack.png("images/map/point.png", dot, "path dot between levels");
        pack.png("images/map/pointred.png", red2, "path dot to an extra location");
    }
    pack.png("images/map/flag.png", mapFlag(red, false, 0), "level flag, open");
    for (int s = 1; s <= 3; s++)
        pack.png("images/map/flag_" + std::to_string(s) + "star.png", mapFlag(blue, false, s),
                 "level flag, passed with stars");
    // The red passed here has no effect, since a locked flag replaces its cloth colour.
    pack.png("images/map/flag_locked.png", mapFlag(red, true, 0), "level flag, locked");
    for (int h = 0; h < int(heroKinds().size()); h++) {
        Image slot = panelImage(100, 100, panelLight, 14, false);
        slot.blit(heroImage(h, 84), 8, 6);
        pack.png("images/map/choose/icon_heroes/hero" + std::to_string(h + 1) + ".png", slot,
                 "chosen hero slot picture");
    }
    // The position in this list becomes the number in bonus1 to bonus5, so a new order would put
    // other pictures under the old file names. The loop's count of 5 has to match the list.
    const char* bonuses[] = {"bonus_bomb", "bonus_freeze", "bonus_heal", "bonus_gold", "bonus_damage"};
    for (int b = 0; b < 5; b++) {
        Image slot = panelImage(100, 100, panelLight, 14, false);
        Painter p(slot);
        // Draws the icon straight onto the panel. Scale 1.0625 makes it 68 wide, and 16 is (100 -
        // 68) / 2; the y offset of 14 raises it 2 above the middle.
        p.scale = 68 / 64.f, p.origin = {16, 14};
        drawIcon(p, bonuses[b]);
        pack.png("images/map/choose/icon_bonuses/bonus" + std::to_string(b + 1) + ".png", slot,
                 "chosen bonus item slot picture");
        // The same 128-pixel picture goes out twice, once under its number and once under the
        // item's name, so a change to one should be made to both.
        pack.png("images/itemshop/bonus" + std::to_string(b + 1) + ".png", icon(bonuses[b], 128),
                 std::string("item shop picture: ") + bonuses[b]);
        // The item shop's cards and the picture that flies after a purchase go by the item's name.
        pack.png(std::string("images/itemshop/") + bonuses[b] + ".png", icon(bonuses[b], 128),
                 std::string("item shop card picture: ") + bonuses[b]);
    }

    // Laboratory: a card picture per tower and one per level.
    for (int k = 0; k < int(towerKinds().size()); k++) {
        std::string name = towerKinds()[k].name;
        Image card = panelImage(140, 160, panelLight, 14, false);
        // The card shows the tower's third look. The 112 wide picture is centred on the 140 wide
        // card and sits 4 below the middle.
        card.blit(towerImage(k, 3, 0, 112, 128), 14, 20);
        pack.png("images/laboratory/icon_" + name + ".png", card,
                 "laboratory card picture: " + name + " tower");
        // Towers are drawn in three looks; the research levels past the third keep the third
        // look and carry one gold mark per level beyond it.
        for (int l = 1; l <= 5; l++) {
            Image picture = towerImage(k, std::min(l, 3), 0, 112, 128);
            Painter p(picture);
            // For levels 1 to 3 the count is zero or less and the loop doesn't run. Level 4 puts
            // one mark at x 96, level 5 adds a second to its left at x 78.
            for (int m = 0; m < l - 3; m++) p.part(circle({96.f - 18 * m, 14}, 7), gold, 2, true);
            pack.png("images/laboratory/icons/" + name + std::to_string(l) + ".png", picture,
                     "laboratory level picture: " + name + " tower, level " + std::to_string(l));
        }
    }

    // Hero room: the hero's portrait and five skill icons (normal and unavailable).
    const char* heroSkills[3][5] = {
        {"skill_airstrike", "skill_swat", "bonus_damage", "star", "skill_meteor"},
        {"skill_landmine", "settings", "bonus_bomb", "upgrade", "skill_freeze"},
        {"skill_heal", "bonus_heal", "lives", "skill_swat", "skill_desant"},
    };
    // The hero's number picks the row of heroSkills, which has three rows. A further hero kind
    // needs its own row there before this loop can reach it.
    for (int h = 0; h < int(heroKinds().size()); h++) {
        std::string f = "images/heroroom/hero" + std::to_string(h + 1) + "/";
        pack.png(f + "skin.png", heroImage(h, 256),
                 "hero room portrait of " + std::string(heroKinds()[h].name));
        // The file name ends in the skill's number and then the state's: i31 is the third skill as
        // normal, i32 the same one unavailable. The fifth skill has a purple face, the others
        // blue.
        for (int k = 0; k < 5; k++)
            for (ButtonState s : {ButtonState::Normal, ButtonState::Disabled})
                pack.png(f + "i" + std::to_string(k + 1) + (s == ButtonState::Normal ? "1" : "2") + ".png",
                         roundButton(80, k == 4 ? purple : blue, heroSkills[h][k], s),
                         std::string("hero skill ") + std::to_string(k + 1) +
                             (s == ButtonState::Normal ? "" : ", unavailable"));
        // The hero card lights the skill it would raise on the next press.
        for (int k = 0; k < 5; k++)
            pack.png(f + "i" + std::to_string(k + 1) + "3.png",
                     roundButton(80, k == 4 ? purple : blue, heroSkills[h][k], ButtonState::Selected),
                     "hero skill " + std::to_string(k + 1) + ", highlighted");
        // The card's skill description shows the icon under the name the game spells out.
        for (int k = 0; k < 5; k++)
            pack.png("desc_icon_skills/hero" + std::to_string(h + 1) + "/" + std::to_string(k + 1) + ".png",
                     roundButton(80, k == 4 ? purple : blue, heroSkills[h][k], ButtonState::Normal),
                     "hero card skill description icon " + std::to_string(k + 1));
    }
    // The skill slot's level as a badge of one to three marks.
    for (int v = 1; v <= 3; v++)
        pack.png("images/heroroom/j" + std::to_string(v) + ".png", skillBadge(v),
                 "skill level badge " + std::to_string(v));
    // Marks 0 and 1 are the small diamond, plain and full; 2 and 3 are the star used for the last
    // skill. Passing level 3 is what turns a mark gold.
    pack.png("images/heroroom/skill_progress_0.png", skillMark(1, false), "skill level mark");
    pack.png("images/heroroom/skill_progress_1.png", skillMark(3, false), "skill level mark, full");
    pack.png("images/heroroom/skill_progress_2.png", skillMark(1, true), "last skill level mark");
    pack.png("images/heroroom/skill_progress_3.png", skillMark(3, true), "last skill level mark, full");
}

}  // namespace assetgen
