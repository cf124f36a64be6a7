/*
 * Keeps the builders by name and makes objects through them. The generic names are booked from
 * onCreate, and later bookings may replace them.
 */
#include "markup/factory.h"

void Factory::onCreate() {
    bookGenericTypes();
}

void Factory::bookBuilder(const std::string& name, eng::RefPtr<IObject> builder) {
    builders_[name] = std::move(builder);
    ++generation_;
}

void Factory::unbook(std::string_view name) {
    auto it = builders_.find(name);
    // Erased through the iterator, as the map's erase takes no string_view. The generation rises
    // even when nothing was booked.
    if (it != builders_.end()) builders_.erase(it);
    ++generation_;
}

bool Factory::isBooked(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

eng::RefPtr<IObject> Factory::builder(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : it->second;
}

IntrusivePtr<eng::Ref> Factory::build(std::string_view name) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) return nullptr;
    return it->second->build();
}
