#pragma once
// The sharing window of one social network: "ini/sharelayer.xml" with the macro
// "share_award" (the configured "shareAward" gold); it runs the event list named after the
// network. "openurl:KEY" opens the configured address and pays the award, once per network.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class ShareLayer : public LayerExt {
public:
    static IntrusivePtr<ShareLayer> create(const std::string& network) {
        return createAndInit<ShareLayer>(network);
    }
    bool init(const std::string& network);
    using LayerExt::init;
    MenuCallback get_callback_by_description(const std::string& description) override;

    const std::string& getNetworkName() const { return networkName; }
    // Opens the address of the configuration key `key`; the first share pays "shareAward".
    void share(const std::string& key);

    static constexpr const char* kFile = "ini/sharelayer.xml";

private:
    std::string networkName;
};
