// The desktop backend's showcase: a battle-like scene from the demo pack with sprites from
// sheets, labels from bitmap and true-type fonts (outlined and shadowed), progress bars of
// both kinds, a clipped panel, a grey tower and a few running actions.
//
//     redoubt-sdl-demo                                   # a window; Escape quits
//     redoubt-sdl-demo --frames 30 --screenshot demo.png # off-screen, no display needed
//     redoubt-sdl-demo --content DIR                     # another resource root
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions.h"
#include "engine/clip_node.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/file_service.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/sdl/desktop.h"
#include "engine/shader.h"
#include "engine/sheet.h"
#include "engine/sprite.h"

namespace {

using namespace eng;

// Sheets stay loaded for the life of the scene.
std::vector<SpriteSheet> sheets;

// Each call reads the sheet afresh, so a path used twice is loaded and kept twice. Gives null when
// the sheet or the frame is missing. The raw pointer returned relies on the parent holding the
// child once the local RefPtr is gone.
Sprite* frameSprite(Node& parent, const std::string& sheetPath, const std::string& frame, Vec2 at,
                    float scale = 1) {
    std::optional<SpriteSheet> sheet = readSpriteSheet(sheetPath);
    if (!sheet) return nullptr;
    SpriteFrame* f = sheet->find(frame);
    if (!f) {
        log("sdl-demo: no frame \"" + frame + "\" in " + sheetPath);
        return nullptr;
    }
    RefPtr<Sprite> s = Sprite::createWithSpriteFrame(f);
    // The frame pointer f came out of the local sheet, so the sprite is built from it before the
    // sheet is moved into the shared list.
    sheets.push_back(std::move(*sheet));
    s->setPosition(at);
    s->setScale(scale);
    parent.addChild(s.get());
    return s.get();
}

Sprite* imageSprite(Node& parent, const std::string& path, Vec2 at) {
    RefPtr<Sprite> s = Sprite::create(path);
    if (!s) return nullptr;
    s->setPosition(at);
    parent.addChild(s.get());
    return s.get();
}

Label* bmLabel(Node& parent, const std::string& font, const std::string& text, Vec2 at) {
    RefPtr<Label> l = Label::createWithBMFont(font, text);
    if (!l) return nullptr;
    l->setPosition(at);
    parent.addChild(l.get(), 5);
    return l.get();
}

// The background goes in at the default order and the fill above it at 1. A missing background is
// ignored; a missing fill gives null and leaves the background standing alone.
ProgressBar* bar(Node& parent, Vec2 at, ProgressType type, const std::string& back, const std::string& fill,
                 float percent) {
    imageSprite(parent, back, at);
    RefPtr<Sprite> fillSprite = Sprite::create(fill);
    if (!fillSprite) return nullptr;
    RefPtr<ProgressBar> p = ProgressBar::create(fillSprite.get());
    p->setType(type);
    if (type == ProgressType::Bar) {
        // Midpoint x 0 with change rate {1, 0} pins the left edge and lets only the width follow
        // the percentage.
        p->setMidpoint({0, 0.5f});
        p->setBarChangeRate({1, 0});
    }
    p->setPercentage(percent);
    p->setAnchorPoint({0.5f, 0.5f});
    p->setPosition(at);
    parent.addChild(p.get(), 1);
    return p.get();
}

// Positions below are in units of the 1366 by 768 design size. Missing art only leaves its node
// out: the result is true either way.
bool buildScene() {
    Director& d = Director::instance();
    d.setDesignResolution({1366, 768}, ResolutionPolicy::ShowAll);
    auto scene = Scene::create();
    Node& root = *scene;

    if (Sprite* map = imageSprite(root, "images/maps/map1.jpg", {683, 384})) map->setLocalZOrder(-10);

    // Towers on the left, one greyed as if not yet affordable.
    const char* towers[] = {"cannon", "gun", "ice", "tesla", "rocket", "flame"};
    for (int i = 0; i < 6; ++i) {
        std::string name = towers[i];
        // i % 3 picks x from 180, 330, 480 and i / 3 picks y from 560, 390, so index 5, the flame
        // tower, stands at (480, 390).
        Sprite* t = frameSprite(root, "images/towers/" + name + ".plist", "tower_" + name + "_l1_idle_01.png",
                                {float(180 + (i % 3) * 150), float(560 - (i / 3) * 170)});
        if (t && i == 5) t->setShaderProgram(ShaderLibrary::instance().builtin("grayscale"));
    }

    // Creeps walking in, one of them turning, one fading in and out.
    const char* creeps[] = {"tank", "soldier", "boat", "helicopter"};
    for (int i = 0; i < 4; ++i) {
        std::string name = creeps[i];
        Sprite* c = frameSprite(root, "images/creeps/" + name + ".plist", name + "_walk_right_01.png",
                                {float(760 + i * 140), 300}, 1.0f);
        // Without a sprite there is nothing to run an action on. The other creeps keep their
        // places, since x comes from i: 760, 900, 1040, 1180.
        if (!c) continue;
        if (i == 1) c->runAction(RepeatForever::create(RotateBy::create(4, 360)));
        if (i == 3)
            c->runAction(
                RepeatForever::create(Sequence::create({FadeTo::create(1, 90), FadeTo::create(1, 255)})));
    }
    frameSprite(root, "images/heroes/hero1.plist", "hero1_attack_left_01.png", {1100, 170}, 1.2f);

    // Health bar and a radial cool-down.
    if (ProgressBar* hp = bar(root, {683, 720}, ProgressType::Bar, "images/ui/bar_bg.png",
                              "images/ui/bar_fill_green.png", 65))
        hp->schedule("fill", [hp, t = 0.0f](float dt) mutable {
            t += dt;
            // The sine swings the value between 55 - 45 = 10 and 55 + 45 = 100, so the initial 65
            // lasts only until the first call. The sum t lives in the mutable lambda and carries
            // over between calls.
            hp->setPercentage(55 + 45 * std::sin(t));
        });
    bar(root, {1290, 80}, ProgressType::RadialClockwise, "images/ui/round_speed_d.png",
        "images/ui/round_speed_n.png", 70);

    // A clipped panel: a second map larger than its window, scrolling inside it.
    const Rect window(960, 500, 360, 180);
    if (RefPtr<Sprite> border = Sprite::create("images/square.png")) {
        border->setAnchorPoint({0, 0});
        border->setPosition(window.minX() - 4, window.minY() - 4);
        // The scale is the wanted size itself, 368 by 188, which suits an image one unit wide and
        // high; a 4-unit rim then shows on each side of the window.
        border->setScale(window.size.width + 8, window.size.height + 8);
        border->setColor({40, 30, 20});
        root.addChild(border.get(), 2);
    }
    auto clip = ClipNode::create();
    clip->setContentSize(window.size);
    clip->setPosition(window.origin);
    root.addChild(clip.get(), 3);
    if (RefPtr<Sprite> inner = Sprite::create("images/maps/map2.jpg")) {
        // In the clip node's own coordinates (180, 90) is the middle of the 360 by 180 window.
        inner->setPosition(180, 90);
        // The moves of -300 and +300 cancel out, so each 8-second round ends where it began and
        // the picture does not drift away.
        inner->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(4, {-300, 0}), MoveBy::create(4, {300, 0})})));
        clip->addChild(inner.get());
    }

    // Texts: the four bitmap fonts, and a true-type one with outline and shadow.
    if (Label* t = bmLabel(root, "fonts/tallowfont2.fnt", "Redoubt", {683, 650})) t->setScale(1.2f);
    bmLabel(root, "fonts/whitefont1.fnt", "Wave 3 / 10", {160, 720});
    bmLabel(root, "fonts/helvetica.fnt", "Gold 1250  Lives 20", {1180, 720});
    bmLabel(root, "fonts/helveticastoke.fnt", "Волна начинается!", {683, 140});
    if (RefPtr<Label> ttf = Label::createWithSystemFont("Desktop backend: sprites, labels, bars, clipping",
                                                        "DejaVu Sans Bold", 26)) {
        ttf->enableOutline({30, 20, 10, 255}, 2);
        ttf->enableShadow({0, 0, 0, 160}, {3, -3});
        ttf->setColor({255, 230, 120});
        ttf->setPosition(683, 60);
        root.addChild(ttf.get(), 6);
    }

    // Escape quits the demo.
    auto keys = KeyboardListener::create();
    keys->onPressed = [](KeyCode k) {
        if (k == KeyCode::Back) Director::instance().popScene();
    };
    d.eventDispatcher().addListener(keys, 1);
    d.runWithScene(scene);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options = parseDesktopOptions(argc, argv);
    std::string content = REDOUBT_CONTENT_DIR;
    std::vector<std::string> rest;
    for (size_t i = 0; i < options.rest.size(); ++i) {
        // The value is taken only when an argument follows, so a trailing --content lands in rest
        // and ends in the usage text with status 2. Given twice, the last one wins.
        if (options.rest[i] == "--content" && i + 1 < options.rest.size())
            content = options.rest[++i];
        else
            rest.push_back(options.rest[i]);
    }
    if (!rest.empty()) {
        std::fprintf(stderr,
                     "usage: redoubt-sdl-demo [--frames N] [--screenshot FILE] [--fullscreen] [--size WxH] "
                     "[--content DIR]\n");
        return 2;
    }
    // Set before the run, because buildScene names its art by relative paths.
    FileService::instance().setResourceRoot(content);
    int status = runDesktop(options, buildScene);
    // The list is a global and would otherwise outlive main, so its sheets are let go here, before
    // the services are reset.
    sheets.clear();
    resetServices();
    return status;
}
