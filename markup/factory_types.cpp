// The one place where the type names of node files and event lists are booked.
//
// Generic names are booked when the factory is made; the game's own (units, awards, meta
// screens) are booked by `registration()` at launch.
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "markup/draggable_item.h"
#include "markup/events/generic_events.h"
#include "markup/factory.h"
#include "markup/layer_ext.h"
#include "markup/menu_ext.h"
#include "markup/ml_menu_item.h"
#include "markup/ml_slider.h"
#include "markup/scroll_menu.h"
#include "markup/spine_node.h"
#include "markup/sprite_ext.h"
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
    // Node extensions.
    book<LayerExt>("layerext");
    book<NodeExt_>("nodeext");
    book<SpriteExt>("spriteext");
    book<MenuExt>("menuext");
    book<SpineNode>("spine");
    // Events.
    book<EventAction>("action");
    book<EventRunAction>("runaction");
    book<EventRunEvent>("runevent");
    book<EventStopAction>("stopaction");
    book<EventStopAllAction>("stopallaction");
    book<EventSetProperty>("setproperty");
    book<EventPlaySound>("playsound");
    book<EventPlaySoundRandom>("playsound_random");
    book<EventCreateNode>("createnode");
    book<EventCutscene>("cutscene");
    book<EventSpineAnimate>("spineAnimate");
}
