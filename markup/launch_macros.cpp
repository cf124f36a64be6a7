/*
 * Publishes configuration values, sound paths and feature switches as macros. Both functions read
 * the shared configuration, and the first also puts the defaults into it, so it has to run first
 * if the second is to see a default for the hero room.
 */
#include "markup/launch_macros.h"

#include "markup/config.h"
#include "markup/macros.h"
#include "markup/param_collection_file.h"
#include "markup/resources.h"
#include "markup/values.h"

void applyConfigurationDefaults() {
    auto& config = Config::shared();
    // Before the reads of "useFuel" below, so that they can find its default.
    for (const auto& d : Config::defaults()) config.setDefaultValue(d.key, d.value);
    macros::set("use_fuel", boolToStr(config.get<bool>("useFuel")));
    macros::set("unuse_fuel", boolToStr(!config.get<bool>("useFuel")));
    for (const auto& [key, value] : config.values()) macros::set(key, value);
}

void defineContentMacros() {
    macros::set("sound_dir", kPathSound);
    macros::set("sound_ext", kSoundsEXT);
    macros::set("music_dir", kPathMusic);
    macros::set("music_ext", kMusicEXT);
    ParamCollection sounds;
    load_paramcollection(sounds, kSoundsFile);
    for (const auto& [key, value] : sounds) macros::set(key, value);
    macros::set("PLATFORM_MOBILE", "yes");
    macros::set("PLATFORM_ANDROID", "yes");
    bool heroRoom = Config::shared().get<bool>("useHeroRoom");
    // The pair always holds opposite values, so content can name either case directly.
    macros::set("USE_HEROROOM", boolToStr(heroRoom));
    macros::set("NOUSE_HEROROOM", boolToStr(!heroRoom));
}
