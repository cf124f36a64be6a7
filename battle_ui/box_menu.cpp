/*
 * Builds a button for each chosen bonus kind and turns a tap on the map into a placed item. The
 * armed kind joins the parts: onClickKind sets it, the touch listener reacts only while it is
 * nonzero, and place spends one item and clears it. The counts live in the shared user data, and
 * refresh copies them to the labels and buttons, so it has to follow a change of either the counts
 * or the enabled flag.
 */
#include "battle_ui/box_menu.h"

#include <pugixml.hpp>

#include "battle_ui/tutorial_manager.h"
#include "board/bonus_items_storage.h"
#include "board/game_board.h"
#include "engine/director.h"
#include "engine/xml_file.h"
#include "markup/config.h"
#include "markup/image_manager.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/resources.h"
#include "markup/user_data.h"
#include "markup/values.h"
#include "units/unit.h"

namespace {
constexpr const char* kBonusItemsFile = "ini/bonusitems.xml";
// A finger that moved this far is no tap.
constexpr float kTapDistance = 50;
}  // namespace

IntrusivePtr<BoxMenu> BoxMenu::create(GameBoard* board, const std::string& layout, Hooks hooks) {
    return createAndInit<BoxMenu>(board, layout, std::move(hooks));
}

bool BoxMenu::init(GameBoard* board, const std::string& layout, Hooks hooks) {
    if (!NodeExt::init()) return false;
    board_ = board;
    hooks_ = std::move(hooks);
    setName("boxmenu");
    if (!layout.empty()) NodeExt::load(layout);
    menu_ = IntrusivePtr<eng::Menu>(dynamic_cast<eng::Menu*>(getChildByName("menu")));
    // Also reached when the layout has a child of that name that is not a menu, since the cast
    // then gives null.
    if (!menu_) {
        menu_ = eng::Menu::create();
        menu_->setName("menu");
        menu_->setPosition({0, 0});
        addChild(menu_.get(), 1);
    }
    // The names must be read first, because buildButtons drops every kind that has no name.
    readKinds();
    buildButtons();

    listener_ = eng::TouchOneByOneListener::create();
    listener_->swallowTouches = true;
    // With nothing armed, or the box disabled, the touch is declined and left to other listeners.
    listener_->onBegan = [this](const eng::Touch&) { return armed_ != 0 && enabled_; };
    listener_->onEnded = [this](const eng::Touch& touch) {
        // A drag leaves the item armed. The limit itself counts as a drag: from (100, 100) to
        // (130, 140) is exactly 50, so nothing is dropped.
        if ((touch.location - touch.startLocation).length() >= kTapDistance) return;
        eng::Vec2 map = hooks_.toMap ? hooks_.toMap(touch.location) : touch.location;
        place(map, touch.location);
    };
    addEventListener(listener_);
    return true;
}

void BoxMenu::readKinds() {
    pugi::xml_document doc;
    if (!eng::readXmlFile(doc, kBonusItemsFile)) return;
    for (pugi::xml_node item : doc.document_element().children()) {
        if (item.type() != pugi::node_element) continue;
        int kind = item.attribute("default").as_int(0);
        // A missing or non-numeric attribute reads as 0 and is skipped here. The upper bound also
        // limits how far the resize below can grow the list.
        if (kind < 1 || kind > 1000) continue;
        // The list grows to the highest kind seen, and gaps stay empty: kinds 1 and 4 alone give
        // four entries, two of them empty. If a kind appears twice, the later element's name
        // stays.
        if (names_.size() < size_t(kind)) names_.resize(size_t(kind));
        names_[size_t(kind - 1)] = item.name();
    }
}

const std::string& BoxMenu::kindName(int kind) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string kNone;
    return kind >= 1 && size_t(kind) <= names_.size() ? names_[size_t(kind - 1)] : kNone;
}

void BoxMenu::buildButtons() {
    kinds_.clear();
    // The kinds chosen before the battle are kept in the player data.
    BonusItemsStorage::shared().loadSelectedItems();
    for (int kind : BonusItemsStorage::shared().getSelectedItems())
        if (!kindName(kind).empty()) kinds_.push_back(kind);
    const ParamCollection& params = getParamCollection();
    eng::Vec2 position = strToPoint(params.get("item_position", "0x0"));
    eng::Vec2 step = strToPoint(params.get("item_step", "0x-90"));
    const std::string font = params.get("count_font", kFontStroke);
    const std::string folder = Config::shared().get("resourceGameSceneFolder");
    for (int kind : kinds_) {
        const std::string& name = kindName(kind);
        std::string image;
        {
            // The image path has to be parsed while this macro object lives; the inner block ends
            // it before the next kind.
            macros::Temporal bonusName({{"bonus_name", name}});
            image = macros::parse(params.get("item_image", folder + "boxmenu/" + name + ".png"));
        }
        Slot slot;
        slot.kind = kind;
        slot.button =
            mlMenuItem::create(image, "", "", "", "", [this, kind](eng::Ref*) { onClickKind(kind); });
        // Skips the step at the end of the loop too, so a kind without a button leaves no gap in
        // the row.
        if (!slot.button) continue;
        slot.button->setName(name);
        slot.button->setPosition(position);
        menu_->addChild(slot.button.get());
        slot.count = Text::create(font, "");
        slot.count->setName("count");
        slot.count->setScale(0.5f);
        slot.count->setPosition(
            {slot.button->getContentSize().width * 0.8f, slot.button->getContentSize().height * 0.2f});
        slot.button->addChild(slot.count.get(), 5);
        slots_.push_back(slot);
        position = position + step;
    }
    // The count labels were created empty; this fills them and disables the buttons of kinds with
    // none left.
    refresh();
}

MenuCallback BoxMenu::get_callback_by_description(const std::string& description) {
    // The state is read at each tap, not when the callback is made, so one button serves both
    // directions.
    if (description == "toggle") return [this](eng::Ref*) { isOpened() ? close() : open(); };
    return NodeExt::get_callback_by_description(description);
}

void BoxMenu::refresh() {
    for (Slot& slot : slots_) {
        int count = UserData::shared().bonusitem_count(slot.kind);
        slot.count->setString(std::to_string(count));
        slot.button->setEnabled(enabled_ && count > 0);
    }
    // Covers a count that fell to zero while its kind was armed, so a tap on the map cannot try to
    // place an item the player no longer has.
    if (armed_ && UserData::shared().bonusitem_count(armed_) <= 0) disarm();
}

void BoxMenu::open() {
    if (opened_) return;
    opened_ = true;
    menu_->setVisible(true);
    report("boxmenu_did_open");
}

void BoxMenu::close() {
    // Placed before the check, so closing an already closed box still disarms it.
    disarm();
    if (!opened_) return;
    opened_ = false;
    menu_->setVisible(false);
    report("boxmenu_did_close");
}

void BoxMenu::onClickKind(int kind) {
    if (armed_ == kind) {
        disarm();
        return;
    }
    if (UserData::shared().bonusitem_count(kind) <= 0) return;
    // Releases the previous kind first, which returns its button to normal size; otherwise two
    // buttons would stay enlarged.
    disarm();
    armed_ = kind;
    if (mlMenuItem* button = getButton(kind)) button->setScale(1.15f);
    // Called last, so the hook already sees the new kind as armed.
    if (hooks_.onArmed) hooks_.onArmed();
}

void BoxMenu::disarm() {
    // With nothing armed the lookup is for 0. Kinds with a button start at 1, so it finds none and
    // the call does no harm.
    if (mlMenuItem* button = getButton(armed_)) button->setScale(1.0f);
    armed_ = 0;
}

bool BoxMenu::place(const eng::Vec2& mapPoint, const eng::Vec2& screenPoint) {
    if (!armed_ || !board_) return false;
    // The board decides before anything is paid: a refusal returns below with the count untouched
    // and the kind still armed.
    IntrusivePtr<Unit> unit = board_->createBonusItem(mapPoint, kindName(armed_));
    if (!unit) {
        if (hooks_.onRefused) hooks_.onRefused(screenPoint);
        return false;
    }
    // Must come before disarm, which resets the kind to 0. The refresh after it then shows the
    // reduced count.
    UserData::shared().bonusitem_sub(armed_, 1);
    UserData::shared().save();
    disarm();
    refresh();
    report("boxmenu_item_did_created");
    return true;
}

void BoxMenu::setEnabled(bool on) {
    enabled_ = on;
    if (menu_) menu_->setEnabled(on);
    if (!on) disarm();
    // Needed in both directions, because a button is usable only if the box is enabled and its
    // count is above zero; enabling the box must not revive an empty kind.
    refresh();
}

// Gives a borrowed pointer that the slot keeps alive, or null for a kind without a button.
mlMenuItem* BoxMenu::getButton(int kind) const {
    for (const Slot& slot : slots_)
        if (slot.kind == kind) return slot.button.get();
    return nullptr;
}

Text* BoxMenu::getCountLabel(int kind) const {
    for (const Slot& slot : slots_)
        if (slot.kind == kind) return slot.count.get();
    return nullptr;
}

// The box's own event list runs first, then the hints receive the same event name.
void BoxMenu::report(const std::string& event) {
    runEvent(event);
    TutorialManager::shared().dispatch(event);
}
