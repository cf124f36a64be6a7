/*
 * Reads the markup's design size from the engine director's design resolution.
 */
#include "engine/director.h"
#include "markup/values.h"

eng::Size designSizeForPoints() {
    return eng::Director::instance().getDesignResolution();
}
