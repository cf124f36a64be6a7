#pragma once
// What the three tower menus share: a layout of buttons from "ini/gamescene", opening and
// closing by its event lists, the battle gold watched while open, the description panel,
// and the rules that keep a menu on the screen beside its point on the map.
//
// A menu is closed or open; `appearance` opens and `disappearance` closes, and every
// button handler does nothing while the menu is closed. The layout's event lists
// "appearance" and "disappearance" carry the animations; a layout without a
// "disappearance" list is hidden in code when it closes, so it never stays on screen.
#include <string>
#include <vector>

#include "engine/types.h"
#include "markup/intrusive_ptr.h"
#include "markup/ml_menu_item.h"
#include "markup/scroll_menu.h"

class GameBoard;
class GameLayer;

class BattleMenu : public ScrollMenu {
public:
    ~BattleMenu() override;

    bool isClosed() const { return closed_; }
    GameLayer* getLayer() const { return layer_; }
    // The gold changed while the menu is open (and once as it opens).
    virtual void onChangeMoney(int money) = 0;

    // Every button stays this far inside the visible height.
    static constexpr float kScreenMargin = 10;

protected:
    // Loads the layout "ini/gamescene/<file>" into the menu, hidden.
    bool initLayout(GameLayer* layer, const std::string& file);
    mlMenuItem* button(const std::string& name) const;
    GameBoard* board() const;
    // The battle gold now.
    static int money();
    // The flag "instanttowerbuild": one tap acts without the confirm step.
    static bool instantBuild();
    static void setLabel(eng::Node* label, const std::string& text);
    // The button's child text "cost" shows the number.
    static void setCost(eng::Node* button, unsigned cost);
    static void show(eng::Node* node, bool on);
    static bool shown(const eng::Node* node) { return node && node->isVisible(); }

    // Shown and taking taps, its "appearance" runs, gold watched; `disappear` undoes it.
    void appear();
    void disappear();
    void watchMoney(bool on);

    // --- the description panel: "desc" with the texts "name", "text", "dmg", "rng", "spd"
    void findDescription();
    // Name, damage, range and speed of `level`; the text of `textLevel`.
    void fillDescription(const std::string& tower, unsigned level, unsigned textLevel);
    // The description goes on the side of the menu that faces the screen's middle.
    void placeDescription();

    // --- on screen
    // Puts the menu at the map point, raised or lowered by the largest shift any of the
    // buttons needs to stay inside the margin, with the description on the inner side;
    // answers the shift.
    float placeOnScreen(const eng::Vec2& mapPoint, const std::vector<mlMenuItem*>& buttons);
    // The map point (in the scroller's space) in the space of the menu's parent.
    eng::Vec2 onScreen(const eng::Vec2& mapPoint) const;
    // How far the button must move up (positive) or down to stay inside the margin; 0 when
    // it is inside.
    float shiftIntoScreen(const eng::Node* button) const;
    // The product of the scales of the scroller and every node above it: the map's zoom.
    float mapScale() const;

    GameLayer* layer_ = nullptr;
    bool closed_ = true;
    IntrusivePtr<eng::Node> desc_;
    IntrusivePtr<eng::Node> descName_, descText_, descDmg_, descRng_, descSpd_;

private:
    bool watching_ = false;
};
