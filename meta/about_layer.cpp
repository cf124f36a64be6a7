/*
 * Loads the about window's node file and runs its "show" event; init fails without that file.
 */
#include "meta/about_layer.h"

#include "engine/file_service.h"

bool AboutLayer::init() {
    if (!eng::FileService::instance().exists(kFile) || !LayerExt::init()) return false;
    load(kFile);
    runEvent("show");
    return true;
}
