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
#include "markup/factory.h"
#include "markup/text.h"

namespace {
// The progress bar is built without its image; "image" gives it one.
eng::RefPtr<eng::ProgressBar> emptyProgressBar() {
    return eng::make<eng::ProgressBar>();
}
// Until the game's own menu item (mlMenuItem) is built, "menuitem" is the engine's image
// item, starting with an empty image; its images come from "imageN", "imageS", "imageD".
eng::RefPtr<eng::ImageMenuItem> emptyMenuItem() {
    return eng::ImageMenuItem::create(eng::Sprite::create());
}
}  // namespace

void Factory::bookGenericTypes() {
    // Plain engine nodes.
    book<eng::Node>("node");
    book<eng::Layer>("layer");
    book<eng::Sprite>("sprite");
    book<eng::Menu>("menu");
    bookPointer<eng::ProgressBar, &emptyProgressBar>("progresstimer");
    bookPointer<eng::ImageMenuItem, &emptyMenuItem>("menuitem");
    book<Text>("bmlabel");
    book<Text>("label");
    // Menu items and scrolling: "scrollmenu" ScrollMenu, "menuitem" mlMenuItem (replacing
    // the engine's item above), "slider"
    // mlSlider, "draggable" DraggableItem.
    // Node extensions: "layerext" LayerExt, "nodeext" NodeExt_, "spriteext" SpriteExt,
    // "menuext" MenuExt, "spine" SpineNode.
    // Events: "action", "runaction", "runevent", "stopaction", "stopallaction",
    // "setproperty", "playsound", "playsound_random", "createnode", "cutscene",
    // "spineAnimate".
}
