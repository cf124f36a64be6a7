#pragma once
// The bonus-item box: one button per kind the player chose for the battle, with the count
// left. A tap on a kind that has items arms it; the next tap on the map drops the item there
// as a unit (one item used and saved), or shows the forbidden mark and keeps it armed when
// the point lies too far from a route of the item's layer. A second tap on the armed kind,
// or closing the box, disarms it.
//
// Layout "ini/gamescene/boxmenu.xml": parameters "item_position" (first button), "item_step"
// (between buttons), "item_image" (macro "bonus_name" is the kind's name; default the
// battle folder's "boxmenu/" + name + ".png"), and "count_font"; a child menu "menu" that
// holds the buttons (made when missing). Its button "toggle", when present, opens and closes
// the box; events "boxmenu_did_open", "boxmenu_did_close" and "boxmenu_item_did_created" run
// on the box and go to the hints as well.
#include <functional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/menu.h"
#include "markup/ml_menu_item.h"
#include "markup/node_ext.h"
#include "markup/text.h"

class GameBoard;

class BoxMenu : public eng::Node, public NodeExt {
public:
    struct Hooks {
        // A kind was armed (the layer closes its menus and the interface returns to normal).
        std::function<void()> onArmed;
        // A drop was refused at that screen point.
        std::function<void(const eng::Vec2&)> onRefused;
        // The map point under a screen point.
        std::function<eng::Vec2(const eng::Vec2&)> toMap;
    };

    static IntrusivePtr<BoxMenu> create(GameBoard* board, const std::string& layout, Hooks hooks);
    bool init() override { return NodeExt::init(); }
    bool init(GameBoard* board, const std::string& layout, Hooks hooks);
    eng::Node* as_node_pointer() override { return this; }
    MenuCallback get_callback_by_description(const std::string& description) override;

    void open();
    void close();
    bool isOpened() const { return opened_; }
    // Counts read again from the player data (after loot brought items).
    void refresh();
    // A tap on the kind's button: arms it, or disarms it when it is the armed one.
    void onClickKind(int kind);
    // 0 when nothing is armed.
    int getArmedKind() const { return armed_; }
    bool isItemSelected() const { return armed_ != 0; }
    void disarm();
    // Drops the armed item at the map point; false (still armed) when refused.
    bool place(const eng::Vec2& mapPoint, const eng::Vec2& screenPoint);
    void setEnabled(bool on);

    const std::vector<int>& getKinds() const { return kinds_; }
    // The kind's name in "ini/bonusitems.xml"; "" when unknown.
    const std::string& kindName(int kind) const;
    mlMenuItem* getButton(int kind) const;
    Text* getCountLabel(int kind) const;

private:
    struct Slot {
        int kind = 0;
        IntrusivePtr<mlMenuItem> button;
        IntrusivePtr<Text> count;
    };
    void readKinds();
    void buildButtons();
    void report(const std::string& event);

    GameBoard* board_ = nullptr;
    Hooks hooks_;
    IntrusivePtr<eng::Menu> menu_;
    IntrusivePtr<eng::TouchOneByOneListener> listener_;
    std::vector<std::string> names_;  // by kind - 1
    std::vector<int> kinds_;
    std::vector<Slot> slots_;
    int armed_ = 0;
    bool opened_ = true;
    bool enabled_ = true;
};
