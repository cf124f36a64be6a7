#pragma once
// Objects made by type name: the node kinds and events that node files name in "type" and
// in their event lists.
//
// `book<T>(name)` registers a builder under a name (replacing an earlier one); `build(name)`
// answers a new object, or null for a name nobody booked. Every name the loader knows is
// booked in one place (factory_types.cpp); game code adds its own at launch.
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/node.h"
#include "engine/ref.h"
#include "markup/intrusive_ptr.h"
#include "markup/singlton.h"

namespace detail {
// Holds what T's own `create` answers (an owning pointer to T) as a pointer to the common
// base.
template <class P>
IntrusivePtr<eng::Ref> holdCreated(const P& created) {
    return created;
}
}  // namespace detail

// A builder of one kind of object.
class IObject : public eng::Ref {
public:
    virtual IntrusivePtr<eng::Ref> build() const = 0;
    // The object built, when it is a node; null otherwise.
    virtual IntrusivePtr<eng::Node> buildNode() const {
        IntrusivePtr<eng::Ref> object = build();
        return IntrusivePtr<eng::Node>(dynamic_cast<eng::Node*>(object.get()));
    }
};

// Builds a T with its own creation function (default construction and initialisation).
template <class T>
class Object : public IObject {
public:
    IntrusivePtr<eng::Ref> build() const override { return detail::holdCreated(T::create()); }
    // A node kind is known to be one without asking at run time, as the loader asks for
    // every node it builds.
    IntrusivePtr<eng::Node> buildNode() const override {
        if constexpr (std::is_base_of_v<eng::Node, T>) {
            auto created = T::create();
            return IntrusivePtr<eng::Node>(created.get());
        } else {
            return IObject::buildNode();
        }
    }
};

// Builds a T through a creation function that takes no content (for kinds whose usual
// `create` wants an image, such as the progress bar).
template <class T, auto Create>
class ObjectPointer : public IObject {
public:
    IntrusivePtr<eng::Ref> build() const override { return detail::holdCreated(Create()); }
};

class Factory : public Singlton<Factory> {
public:
    template <class T>
    void book(const std::string& name) {
        bookBuilder(name, eng::make<Object<T>>());
    }
    template <class T, auto Create>
    void bookPointer(const std::string& name) {
        bookBuilder(name, eng::make<ObjectPointer<T, Create>>());
    }
    void bookBuilder(const std::string& name, eng::RefPtr<IObject> builder);
    void unbook(std::string_view name);
    bool isBooked(std::string_view name) const;

    // The builder booked under the name, or null. A caller may keep it for as long as
    // `generation()` stays the same.
    eng::RefPtr<IObject> builder(std::string_view name) const;
    // Changes with every booking and unbooking of any factory.
    static unsigned generation() { return generation_; }

    // A new object, or null when the name is not booked.
    IntrusivePtr<eng::Ref> build(std::string_view name) const;
    // Null also when the object is not a T.
    template <class T>
    IntrusivePtr<T> build(std::string_view name) const {
        IntrusivePtr<eng::Ref> object = build(name);
        return IntrusivePtr<T>(dynamic_cast<T*>(object.get()));
    }

protected:
    void onCreate() override;

private:
    // The generic names every node file may use (factory_types.cpp).
    void bookGenericTypes();

    std::map<std::string, eng::RefPtr<IObject>, std::less<>> builders_;
    static inline unsigned generation_ = 1;
};
