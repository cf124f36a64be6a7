#pragma once
// The battle's gift window: the awards of "ini/usersgift.xml" (its element "awards", one
// child per award with "type" and the award's attributes), one per opening, in order.
//
// It opens only when "useUsersGift" is on, the next award ("gift_counter") is on the list
// and is a bonus-item award; it shows "gifts/<kind>" and, for more than one item,
// "gifts/count" as "x<count>". "get_gift" pays the award that is next at the moment of the
// press, moves the counter and closes the window at once, so a second press pays nothing.
#include <string>
#include <vector>

#include "board/awards.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class UserGifts : public LayerExt {
public:
    static constexpr const char* kFile = "ini/usersgift.xml";
    static constexpr const char* kCounterKey = "gift_counter";

    // Null when the window must not open.
    static IntrusivePtr<UserGifts> create();
    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    MenuCallback get_callback_by_description(const std::string& description) override;
    void getGift();

    const std::vector<IntrusivePtr<Award>>& getAwards() const { return awards_; }

private:
    std::vector<IntrusivePtr<Award>> awards_;
    bool taken_ = false;
};
