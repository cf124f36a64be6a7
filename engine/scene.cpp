/*
 * Sizes scenes and layers once, in their constructors, from the director singleton.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace eng {

Scene::Scene() {
    setContentSize(Director::instance().getVisibleSize());
}

Layer::Layer() {
    setContentSize(Director::instance().getVisibleSize());
}

}  // namespace eng
