// The one place where the type names of node files and event lists are booked.
//
// Generic names are booked when the factory is made; the game's own (units, awards, meta
// screens) are booked by `registration()` at launch. Kinds whose class is not built yet
// have their name reserved in the comments below, in table order.
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "markup/draggable_item.h"
#include "markup/factory.h"
#include "markup/ml_menu_item.h"
#include "markup/ml_slider.h"
#include "markup/scroll_menu.h"
#include "markup/text.h"

namespace {
// The progress bar is built without its image; "image" gives it one.
eng::RefPtr<eng::ProgressBar> emptyProgressBar() {
    return eng::make<eng::ProgressBar>();
}
}  // namespace

void Factory::bookGenericTypes() {
    // Plain engine nodes.
    book<eng::Node>("node");
    book<eng::Layer>("layer");
    book<eng::Sprite>("sprite");
    book<eng::Menu>("menu");
    bookPointer<eng::ProgressBar, &emptyProgressBar>("progresstimer");
    book<Text>("bmlabel");
    book<Text>("label");
    // Menu items and scrolling.
    book<ScrollMenu>("scrollmenu");
    book<mlMenuItem>("menuitem");
    book<mlSlider>("slider");
    book<DraggableItem>("draggable");
    // Node extensions: "layerext" LayerExt, "nodeext" NodeExt_, "spriteext" SpriteExt,
    // "menuext" MenuExt, "spine" SpineNode.
    // Events: "action", "runaction", "runevent", "stopaction", "stopallaction",
    // "setproperty", "playsound", "playsound_random", "createnode", "cutscene",
    // "spineAnimate".
}
