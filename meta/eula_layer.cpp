/*
 * Decides at creation whether the agreement has to be shown, then turns its two buttons into a
 * stored acceptance or the end of the application.
 */
#include "meta/eula_layer.h"

#include "battle_ui/application_exit.h"
#include "engine/file_service.h"
#include "markup/config.h"
#include "markup/user_data.h"

bool EulaLayer::init() {
    // `init` reports false when the agreement is switched off, already accepted (a missing record
    // counts as not accepted) or has no layout file.
    if (!Config::shared().get<bool>("useEula") || UserData::shared().get<bool>("eula_accept", false))
        return false;
    if (!eng::FileService::instance().exists(kFile) || !LayerExt::init()) return false;
    load(kFile);
    return true;
}

MenuCallback EulaLayer::get_callback_by_description(const std::string& description) {
    if (description == "yes")
        return [this](eng::Ref*) {
            UserData& data = UserData::shared();
            data.write("eula_accept", true);
            data.save();
            disappearance();
        };
    if (description == "no") return [](eng::Ref*) { ApplicationExit::end(); };
    return LayerExt::get_callback_by_description(description);
}
