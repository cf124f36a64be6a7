#pragma once
// The first laboratory: a row of tower cards with an upgrade-and-confirm flow, the choice
// of the towers taken into battle, and the purchase of towers that have a gold price.
//
// The screen is "lab.xml" in "ini/laboratory"; each card is "ini/laboratory/item.xml",
// loaded as a menu item with the macro "tower_name" and named after its tower. Inside a
// card, "conteiner" holds the body:
//
//   name, icon2, icon_locked, icon, playable, info/text
//   menu_info/{info, info_no_money}
//   menu_purchase/{purchase, text, coin}
//   main/indicator/{1..5, caption, caption_shadow}, main/{dmg, rng, spd}[_value]
//   main/menu/<tower>/normal/cost (the buy button takes the tower's name)
//   main/menu_confirm/{confirm, cancel, cost}, main/menu_playable/{turn_on, turn_off}
//
// The panel is scaled to the visible width from the layout's "bg"; the cards go into the
// layout's "container", or into the laboratory itself as one scrolling row. The laboratory
// can be left only with a complete choice of playable towers: until then every button of
// its own menus is disabled and the back key is refused.
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"
#include "markup/ml_menu_item.h"
#include "markup/scroll_menu.h"
#include "meta/laboratory_blur.h"

class Laboratory : public LaboratoryBlur<ScrollMenu> {
public:
    static constexpr const char* kFolder = "ini/laboratory";
    static constexpr const char* kItem = "ini/laboratory/item.xml";
    static constexpr const char* kDescription = "ini/laboratory/itemDescription.xml";
    // How high the row of cards is before the panel scale.
    static constexpr float kRowHeight = 465;
    // The entrance and the closing move.
    static constexpr float kMoveDuration = 0.5f;

    static IntrusivePtr<Laboratory> create() { return createAndInit<Laboratory>(); }
    bool init() override;

    // "useblur" (the screen is no LayerExt, which would take it); the rest goes to the
    // scroll menu.
    bool setProperty(int number, const std::string& value) override;
    using ScrollMenu::setProperty;
    // "close" and "mode_" + X; the rest goes to the scroll menu.
    MenuCallback get_callback_by_description(const std::string& description) override;
    // Refused while the choice of playable towers is incomplete; a second close does
    // nothing.
    void cb_close();
    // Every card to mode X, then the laboratory's event "mode_" + X.
    void cb_mode(const std::string& mode);

    // --- per-card handlers
    void cb_select(const std::string& tower);
    void cb_upgrade(const std::string& tower);
    void cb_confirm(const std::string& tower);
    void cb_cancel(const std::string& tower);
    void cb_info(const std::string& tower);
    void cb_purchase(const std::string& tower);
    void cb_playable(const std::string& tower, bool on);
    bool cb_confirmAndCloseDescription(const std::string& tower);

    // --- card states
    void selectTower(const std::string& tower);
    void showConfirmMenu(const std::string& tower, bool show);
    void setIndicator(const std::string& tower, bool preview);
    void setCost(const std::string& tower);
    void setParam(const std::string& tower, bool preview);
    void setIcon(const std::string& tower, bool preview);
    void setPlayable(const std::string& tower);
    void switchInfoBox(const std::string& tower, bool hide);
    void normalState(const std::string& tower);
    // Every card but that one (every card for an empty name) to its normal state.
    void normalStateForAllItemExcept(const std::string& tower);
    // Buys the next level and refreshes the card's indicator and price; nothing happens at
    // the maximum or short of gold.
    void upgradeTower(const std::string& tower);

    float getPanelScale() const { return scale_; }
    eng::Vec2 getPanelPosition() const { return panelPosition_; }
    const std::string& getImagesFolder() const { return imagesFolder_; }
    ScrollMenu* getContainer() const { return container_; }
    // The card of the tower; null when it has none.
    mlMenuItem* getCard(const std::string& tower) const;
    bool isClosing() const { return closing_; }

private:
    void placePanel();
    void buildItems();
    IntrusivePtr<mlMenuItem> buildItem(const std::string& tower);
    void arrangeRow();
    // With the cards in the laboratory itself, the rest of the layout leaves the clipped and
    // scrolling part, so the row alone moves.
    void keepPanelOutsideRow();
    // The layout's own children, wherever they sit.
    std::vector<eng::Node*> panelChildren() const;
    void placeCloseButton();
    void runEntrance();
    // The card's node at a path inside it; null when the card or the node is missing.
    eng::Node* part(const std::string& tower, const std::string& path) const;
    void show(const std::string& tower, const std::string& path, bool visible) const;
    void setText(const std::string& tower, const std::string& path, const std::string& text) const;
    void setMode(const std::string& tower, const std::string& mode);
    // "info" while the gold covers the next level, else "info_no_money" (when there is one).
    void showInfoButtons(const std::string& tower);
    bool choiceComplete() const;

    std::string imagesFolder_ = "images/laboratory/";
    float scale_ = 1;
    eng::Vec2 panelPosition_;
    // The layout's "container", or the laboratory itself (so no owning pointer).
    ScrollMenu* container_ = nullptr;
    std::vector<std::string> towers_;
    bool closing_ = false;
    eng::RefPtr<eng::KeyboardListener> backKey_;
};
