/*
 * Holds one process-wide callback, created on first use and replaced by each installation;
 * requests call it directly.
 */
#include "board/in_game_resources.h"

namespace {
InGameResourceLoader& loader() {
    static InGameResourceLoader installed;
    return installed;
}
}  // namespace

void setInGameResourceLoader(InGameResourceLoader value) {
    loader() = std::move(value);
}

void loadInGameResources(const std::string& group) {
    if (loader()) loader()(group);
}
