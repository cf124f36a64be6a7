/*
 * Keeps nodes as buttons in grid cells and turns touches, the wheel and the arrow keys into taps
 * or scrolling. Items enter through push or addItem but get cells, rows and a content size only
 * when align runs, so it has to follow changes to items or grid. Drags, wheel and keys meet in
 * scrollMoved, which limits the offset and shifts the children by the difference. The touch
 * handlers share touchId, touchedItem (where the press began) and selectedItem (what is
 * highlighted now); a button fires only if both still name it at release.
 */
#include "markup/scroll_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/action_ease.h"
#include "engine/director.h"
#include "markup/node_path.h"
#include "markup/values.h"
#include "markup/xml_loader.h"

namespace {
const char* const kIndicatorPath = "scroll_indicator/bar";
}

IntrusivePtr<ScrollMenu> ScrollMenu::create() {
    return createAndInit<ScrollMenu>();
}

ScrollMenu::~ScrollMenu() = default;

bool ScrollMenu::init() {
    if (!NodeExt::init()) return false;
    eng::Size visible = eng::Director::instance().getVisibleSize();
    setContentSize(visible);
    setScissorRect(eng::Rect(eng::Vec2(), visible));
    content->setContentSize(visible);
    setTouchEnabled(true);
    // While scrolling is off, only a touch on an item is accepted, and itemAt ignores the clip
    // area.
    setScrollEnabled(false);
    return true;
}

// ---------------------------------------------------------------- items

mlMenuItem* ScrollMenu::push(const std::string& normal, const std::string& selected,
                             const std::string& disabled, const std::string& font, const std::string& text,
                             MenuCallback callback) {
    IntrusivePtr<mlMenuItem> item =
        mlMenuItem::create(normal, selected, disabled, font, text, std::move(callback));
    if (!item) return nullptr;
    addItem(item.get());
    // The raw pointer outlives the local reference because addItem has stored a counted one in
    // items.
    return item.get();
}

// The node keeps its z-order, and its position is left alone until align. Null is ignored.
void ScrollMenu::addItem(eng::Node* item) {
    if (!item) return;
    addChild(item, item->getLocalZOrder());
    items.emplace_back(item);
}

void ScrollMenu::removeItem(eng::Node* item) {
    if (!item) return;
    // The erasures below may drop the last counted references while the raw pointer is still
    // needed for removeChild, so this one holds the node until the end.
    IntrusivePtr<eng::Node> keep(item);
    if (selectedItem.get() == item) selectedItem.reset();
    if (touchedItem.get() == item) touchedItem.reset();
    items.erase(std::remove_if(items.begin(), items.end(), [item](const auto& i) { return i.get() == item; }),
                items.end());
    // An emptied row stays in place, so the row indexes of other items do not shift before the
    // next align.
    for (auto& row : rows)
        row.erase(std::remove_if(row.begin(), row.end(), [item](const auto& i) { return i.get() == item; }),
                  row.end());
    removeChild(item, true);
}

void ScrollMenu::removeAllItems() {
    // removeItem erases from items, so the loop walks a copy; walking the member itself would use
    // invalidated iterators.
    std::vector<IntrusivePtr<eng::Node>> all = items;
    for (auto& item : all) removeItem(item.get());
    rows.clear();
}

eng::Node* ScrollMenu::getItem(int index) const {
    return index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
}

mlMenuItem* ScrollMenu::getMenuItem(int index) const {
    // Null both for an index out of range and for an item of another type, since dynamic_cast
    // passes null through.
    return dynamic_cast<mlMenuItem*>(getItem(index));
}

eng::Node* ScrollMenu::getItemByName(const std::string& name) const {
    for (const auto& item : items)
        if (item->getName() == name) return item.get();
    return nullptr;
}

mlMenuItem* ScrollMenu::getMenuItemByName(const std::string& name) const {
    return dynamic_cast<mlMenuItem*>(getItemByName(name));
}

int ScrollMenu::getItemRowIndex(eng::Node* item) const {
    // Rows are filled by align, so an item added since its last run gives -1.
    for (size_t r = 0; r < rows.size(); ++r)
        for (const auto& i : rows[r])
            if (i.get() == item) return int(r);
    return -1;
}

int ScrollMenu::getVisibleRowsCount() const {
    // A grid without height has no rows to count.
    if (gridSize.height == 0) return 0;
    // The height is negative for a list that grows downwards, hence fabs. The cast drops a partly
    // shown row: an area of 230 with cells of -50 gives 4.6, so 4.
    return int(scissorArea.size.height / std::fabs(gridSize.height));
}

void ScrollMenu::align(int columns) {
    // Without a grid the items keep their own positions: only the content size and the indicator
    // are updated, while rows and alignedColumns stay as they were.
    if (gridSize.width == 0 && gridSize.height == 0) {
        eng::Size size;
        for (const auto& item : items) {
            const eng::Vec2& p = item->getPosition();
            const eng::Size& s = item->getContentSize();
            size.width = std::max(size.width, p.x + s.width);
            size.height = std::min(size.height, p.y + s.height);
        }
        content->setContentSize(size);
        refreshScrollIndicator();
        return;
    }
    alignedColumns = columns;
    rows.clear();
    int column = -1, row = 0, widest = 0;
    size_t nextDivide = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        ++column;
        if (column >= alignedColumns) {
            ++row;
            column = 0;
        }
        // An entry is the item count at the time divide was called, so 3 puts item 3 at column 0
        // of a new row even if the row before is not full.
        if (nextDivide < divides.size() && divides[nextDivide] <= int(i)) {
            ++nextDivide;
            ++row;
            column = 0;
        }
        eng::Node* item = items[i].get();
        // Items are placed by cell centres. With 2 columns, cells of 100 by -50 and a zero start,
        // item 3 is in column 1, row 1 and goes to (150, -75).
        item->setPosition(float(column) * gridSize.width + gridSize.width / 2 + alignedStartPosition.x,
                          float(row) * gridSize.height + gridSize.height / 2 + alignedStartPosition.y);
        rows.resize(size_t(row) + 1);
        rows.back().push_back(items[i]);
        widest = std::max(widest, column + 1);
    }
    // The sign of a cell only gives the direction, so sizes use fabs. Five items in 2 columns of
    // 100 by -50 make 3 rows and a content of 200 by 150.
    content->setContentSize(eng::Size(std::fabs(gridSize.width) * float(widest),
                                      std::fabs(gridSize.height) * float(rows.size())));
    // Items were placed from the start position; the offset starts again from there.
    scrollAreaPos = eng::Vec2();
    refreshScrollIndicator();
}

// ---------------------------------------------------------------- limits and snapping

bool ScrollMenu::runsBackwards() const {
    // Y decides whenever it may scroll, whatever the sign of the width. The one answer serves both
    // axes in fitPosition.
    if (allowScrollByY) return gridSize.height <= 0;
    return allowScrollByX && gridSize.width < 0;
}

eng::Vec2 ScrollMenu::fitPosition(eng::Vec2 p) const {
    const eng::Size& area = scissorArea.size;
    const eng::Size& size = content->getContentSize();
    eng::Vec2 d(area.width - size.width, area.height - size.height);
    if (runsBackwards()) {
        // Both axes mirror each other: offsets run from 0 to the content's overhang.
        p.x = std::max(std::min(p.x, -d.x), 0.f);
        p.y = std::max(std::min(p.y, -d.y), 0.f);
    } else {
        p.x = std::min(std::max(p.x, d.x), 0.f);
        p.y = std::min(std::max(p.y, d.y), 0.f);
    }
    return p;
}

eng::Vec2 ScrollMenu::fitPositionByGrid() const {
    const eng::Size& area = scissorArea.size;
    const eng::Size& size = content->getContentSize();
    eng::Vec2 p = scrollAreaPos;
    // The far end is never snapped away from, or the last column of a list running
    // leftwards (offsets positive) could not be shown whole.
    float farX = area.width - size.width;
    if (gridSize.width < 0) farX = -farX;
    // Adding 0.5 before trunc rounds to the nearest cell: with a width of 100, an offset of -130
    // gives 1.8, then 1, then -100, while -160 gives 2.1 and ends at -200. A zero width is skipped
    // because it would divide by zero.
    if (gridSize.width != 0 && allowScrollByX && p.x != farX)
        p.x = -gridSize.width * std::trunc(-p.x / gridSize.width + 0.5f);
    float farY = area.height - size.height;
    if (gridSize.height < 0) farY = -farY;
    if (gridSize.height != 0 && allowScrollByY && p.y != farY)
        p.y = -gridSize.height * std::trunc(-p.y / gridSize.height + 0.5f);
    // Rounding can pass the far end, so the result is limited again: with an overhang of 170, -160
    // rounds to -200 and comes back to -170.
    return fitPosition(p);
}

void ScrollMenu::moveChildren(eng::Vec2 step, bool animated, float duration, bool backOut) {
    // At the end of a list the limited step is zero; without this test an animated scroll there
    // would start actions that move nothing.
    if (step == eng::Vec2()) return;
    // Moving children leaves the list as it is, so it is walked in place (no copy per frame).
    for (const auto& child : getChildren()) {
        if (!animated || duration <= 0) {
            child->setPosition(child->getPosition() + step);
            continue;
        }
        eng::RefPtr<eng::ActionInterval> move = eng::MoveBy::create(duration, step);
        if (backOut) move = eng::Ease::create(move, eng::EaseCurve::BackOut);
        child->runAction(move);
    }
}

void ScrollMenu::scrollMoved(eng::Vec2 delta, bool animated, float duration) {
    // The limited target sets the step, not delta itself: at -140 with a limit of -150, a delta of
    // -30 moves the children by only -10.
    eng::Vec2 target = fitPosition(scrollAreaPos + delta);
    // An axis that may not scroll keeps its offset.
    if (!allowScrollByX) target.x = scrollAreaPos.x;
    if (!allowScrollByY) target.y = scrollAreaPos.y;
    eng::Vec2 step = target - scrollAreaPos;
    // The offset takes its final value at once even when the move is animated, so a further call
    // adds to where the children will end up, not to where they are drawn now.
    scrollAreaPos = target;
    moveChildren(step, animated, duration, false);
    refreshScrollIndicator();
}

void ScrollMenu::snapToGrid() {
    eng::Vec2 target = fitPositionByGrid();
    // A locked axis is restored before the step is taken, since the limiting in fitPositionByGrid
    // covers both axes and could shift it.
    if (!allowScrollByX) target.x = scrollAreaPos.x;
    if (!allowScrollByY) target.y = scrollAreaPos.y;
    eng::Vec2 step = target - scrollAreaPos;
    scrollAreaPos = target;
    moveChildren(step, true, 0.2f, true);
    refreshScrollIndicator();
}

void ScrollMenu::refreshScrollIndicator() {
    // The indicator is optional. It is looked up until found and then kept, so it may be added
    // after the first scroll.
    if (!scrollIndicator) scrollIndicator = getNodeByPath(this, kIndicatorPath);
    if (!scrollIndicator) return;
    if (!allowScrollByY) {
        scrollIndicator->setPosition(0, 0);
        return;
    }
    float bar = scrollIndicator->getContentSize().height * std::fabs(scrollIndicator->getScaleY());
    float areaHeight = scissorArea.size.height;
    float overhang = content->getContentSize().height - areaHeight;
    float y = alignedStartPosition.y - bar / 2;
    // The offset's share of the overhang picks the place on the track. With an area of 200, a bar
    // of 40, a start of 200 and an overhang of 300, offset 0 puts y at 180 and offset 300 puts it
    // at 20. A zero overhang would divide by zero.
    if (overhang != 0) y -= scrollAreaPos.y / overhang * (areaHeight - bar);
    scrollIndicator->setPosition(0, y);
}

// ---------------------------------------------------------------- touches

void ScrollMenu::setTouchEnabled(bool on) {
    // Without this test a repeated call would add another listener, and touchListener would lose
    // track of the first.
    if (on == touchEnabled) return;
    touchEnabled = on;
    if (!on) return removeListener(touchListener);
    auto listener = eng::TouchOneByOneListener::create();
    listener->swallowTouches = true;
    listener->onBegan = [this](const eng::Touch& t) { return onTouchBegan(t); };
    listener->onMoved = [this](const eng::Touch& t) { onTouchMoved(t); };
    listener->onEnded = [this](const eng::Touch& t) { onTouchEnded(t); };
    listener->onCancelled = [this](const eng::Touch& t) { onTouchCancelled(t); };
    touchListener = listener;
    addEventListener(listener);
}

// The member is taken by reference so that reset clears it too, even when there is no director
// left to unregister from.
void ScrollMenu::removeListener(eng::RefPtr<eng::EventListener>& listener) {
    if (!listener) return;
    if (eng::Director* director = eng::Director::current())
        director->eventDispatcher().removeListener(listener.get());
    listener.reset();
}

bool ScrollMenu::visibleWithAncestors() const {
    for (const eng::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

eng::Node* ScrollMenu::itemAt(eng::Vec2 local) const {
    if (scrollEnabled && !scissorArea.contains(local)) return nullptr;
    // Walked from the back, so of two overlapping items the one added later wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        eng::Node* item = it->get();
        // A disabled button is drawn but never pressed.
        if (auto* button = dynamic_cast<eng::MenuItem*>(item); button && !button->isEnabled()) continue;
        if (checkPointInNode(item, local)) return item;
    }
    return nullptr;
}

void ScrollMenu::select(eng::Node* item) {
    // Repeating the same item does nothing, so selected() is not called twice. Otherwise the
    // former item loses its highlight first, which leaves one at most.
    if (selectedItem.get() == item) return;
    unselect();
    selectedItem = item;
    if (auto* button = dynamic_cast<eng::MenuItem*>(item)) button->selected();
}

void ScrollMenu::unselect() {
    // The member is emptied before unselected() runs, and the local reference holds the node for
    // that call.
    IntrusivePtr<eng::Node> was = std::move(selectedItem);
    if (auto* button = dynamic_cast<eng::MenuItem*>(was.get())) button->unselected();
}

bool ScrollMenu::onTouchBegan(const eng::Touch& touch) {
    // A touchId of -1 means no gesture is running; a second finger is refused while the first is
    // down.
    if (!touchEnabled || touchId != -1 || !isRunning() || !visibleWithAncestors()) return false;
    eng::Vec2 local = convertToNodeSpace(touch.location);
    touchedItem = itemAt(local);
    if (touchedItem) select(touchedItem.get());
    // With scrolling on, an empty spot in the clip area is accepted too, because a drag may begin
    // there.
    bool accepted = scrollEnabled ? scissorArea.contains(local) : bool(touchedItem);
    if (!accepted) {
        unselect();
        touchedItem.reset();
        return false;
    }
    touchId = touch.id;
    touchStart = local;
    scrolling = false;
    return true;
}

void ScrollMenu::onTouchMoved(const eng::Touch& touch) {
    if (touch.id != touchId) return;
    eng::Vec2 local = convertToNodeSpace(touch.location);
    // A move of (3, 4) has length 5 and stays a tap; (4, 4), about 5.66, starts a scroll. Clearing
    // touchedItem makes that final, as both the re-selection below and the press at release need
    // it.
    if (scrollEnabled && !scrolling && local.distance(touchStart) > kTapDistance) {
        scrolling = true;
        unselect();
        touchedItem.reset();
    }
    // Both points are converted, so the step is in the menu's own units even under a scaled
    // parent.
    if (scrolling) scrollMoved(local - convertToNodeSpace(touch.previousLocation));
    eng::Node* under = itemAt(local);
    // Sliding off the pressed item drops its highlight and sliding back restores it; other items
    // do not light up.
    if (under != selectedItem.get()) unselect();
    if (under && under == touchedItem.get() && !selectedItem) select(under);
}

void ScrollMenu::onTouchEnded(const eng::Touch& touch) {
    if (touch.id != touchId) return;
    touchId = -1;
    if (scrolling) {
        snapToGrid();
        scrolling = false;
    }
    eng::Node* under = itemAt(convertToNodeSpace(touch.location));
    IntrusivePtr<eng::Node> pressed;
    if (under && under == touchedItem.get() && under == selectedItem.get()) pressed = under;
    // The gesture is cleared before activate, because the button's callback may change the menu or
    // remove the item; pressed keeps the node alive until the call returns.
    unselect();
    touchedItem.reset();
    if (auto* button = dynamic_cast<eng::MenuItem*>(pressed.get())) button->activate();
}

void ScrollMenu::onExit() {
    // The other fields can stay empty, because onTouchCancelled reads only the id.
    if (touchId != -1) onTouchCancelled(eng::Touch{touchId, {}, {}, {}});
    Scissor<eng::Layer>::onExit();
}

void ScrollMenu::onTouchCancelled(const eng::Touch& touch) {
    if (touch.id != touchId) return;
    touchId = -1;
    if (scrolling) {
        snapToGrid();
        scrolling = false;
    }
    // Ends like a release, snapping included, but activates nothing.
    unselect();
    touchedItem.reset();
}

// ---------------------------------------------------------------- wheel and keys

void ScrollMenu::setMouseScrollEnabled(bool on) {
    if (on == mouseScrollEnabled) return;
    mouseScrollEnabled = on;
    if (!on) {
        removeListener(mouseListener);
        removeListener(keyboardListener);
        return;
    }
    auto mouse = eng::MouseListener::create();
    mouse->onScroll = [this](const eng::MouseEvent& e) { onMouseScroll(e); };
    auto keys = eng::KeyboardListener::create();
    keys->onReleased = [this](eng::KeyCode key) { onKeyReleased(key); };
    // Both listeners hang on one flag, and the members keep them so that switching off can remove
    // them.
    mouseListener = mouse;
    keyboardListener = keys;
    addEventListener(mouse);
    addEventListener(keys);
}

void ScrollMenu::onMouseScroll(const eng::MouseEvent& event) {
    if (!scrollEnabled || !visibleWithAncestors()) return;
    // The wheel scrolls the list under the pointer, not every list on the screen.
    if (!scissorArea.contains(convertToNodeSpace(event.location))) return;
    float v = event.scrollY;
    eng::Vec2 delta;
    // Y takes the wheel when both axes may scroll. At the default speed of 50, a scrollY of 2 asks
    // for a move of 100.
    if (allowScrollByY)
        delta = eng::Vec2(0, v);
    else if (allowScrollByX)
        delta = eng::Vec2(-v, 0);
    scrollMoved(delta * mouseScrollSpeed, true, 0.2f);
}

void ScrollMenu::onKeyReleased(eng::KeyCode key) {
    if (!scrollEnabled || !visibleWithAncestors()) return;
    // One key release moves by one cell, with the sign taken from the grid: at a height of -50, Up
    // takes an offset of 120 to 70. No snap follows, so an offset between cells can stay between
    // them.
    eng::Vec2 delta;
    switch (key) {
        case eng::KeyCode::Left:
            if (allowScrollByX) delta = eng::Vec2(gridSize.width, 0);
            break;
        case eng::KeyCode::Right:
            if (allowScrollByX) delta = eng::Vec2(-gridSize.width, 0);
            break;
        case eng::KeyCode::Up:
            if (allowScrollByY) delta = eng::Vec2(0, gridSize.height);
            break;
        case eng::KeyCode::Down:
            if (allowScrollByY) delta = eng::Vec2(0, -gridSize.height);
            break;
        default:
            return;
    }
    scrollMoved(delta, true, 0.2f);
}

// ---------------------------------------------------------------- node files

bool ScrollMenu::setProperty(int number, const std::string& value) {
    using namespace xmlLoader;
    switch (number) {
        case kCols:
            // Columns, start position and grid size are only stored here and take effect at the
            // next align.
            setAlignedColums(strToInt(value));
            return true;
        case kAlignStartPos:
            setAlignedStartPosition(strToPoint(value));
            return true;
        case kGridSize:
            setGrisSize(strToSize(value));
            return true;
        case kScissorRect: {
            eng::Rect area = strToRect(value);
            setScissorRect(area);
            // Content as large as the clip area has no overhang, so nothing scrolls until align
            // sets the real size.
            content->setContentSize(area.size);
            return true;
        }
        case kScissorEnabled:
            setScissorEnabled(strToBool(value));
            return true;
        case kScrollEnabled:
            setScrollEnabled(strToBool(value));
            return true;
        case kAllowScrollByX:
            setAllowScrollByX(strToBool(value));
            return true;
        case kAllowScrollByY:
            setAllowScrollByY(strToBool(value));
            return true;
        case kMouseScrollEnabled:
            setMouseScrollEnabled(strToBool(value));
            return true;
        case kMouseScrollSpeed:
            setMouseScrollSpeed(strToFloat(value));
            return true;
        default:
            return NodeExt::setProperty(number, value);
    }
}

IntrusivePtr<eng::Node> ScrollMenu::pushItem(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, const std::string& font,
                                             const std::string& text) {
    return IntrusivePtr<eng::Node>(push(normal, selected, disabled, font, text));
}

void ScrollMenu::addChildNotScissor(eng::Node* child) {
    if (child) Scissor<eng::Layer>::addChildNotScissor(child, child->getLocalZOrder());
}
