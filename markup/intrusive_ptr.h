#pragma once
// The game's hold on reference-counted engine objects, and the `create` convention.
//
// `IntrusivePtr` is the engine's own owning pointer under the name the game uses, so an
// object passes between engine and game code without any bridging: construction from a raw
// pointer retains, assigning the same object does nothing, the last holder deletes.
#include <utility>

#include "engine/ref.h"

template <class T>
using IntrusivePtr = eng::RefPtr<T>;

// The `create` convention: allocate, take the creation reference into the pointer, then
// initialise; a failed `init` yields null and frees the object.
template <class T, class... Args>
IntrusivePtr<T> createAndInit(Args&&... args) {
    IntrusivePtr<T> object = IntrusivePtr<T>::adopt(new T());
    if (!object->init(std::forward<Args>(args)...)) object.reset();
    return object;
}
