#pragma once
// Scenes and layers: the roots of what the director shows, and full-screen groups in them.
//
// Both take the director's visible size as their content size when created and keep their
// anchor at the bottom left, so their position is their origin.
#include "engine/node.h"

namespace eng {

class Scene : public Node {
public:
    static RefPtr<Scene> create() { return make<Scene>(); }
    Scene();
};

class Layer : public Node {
public:
    static RefPtr<Layer> create() { return make<Layer>(); }
    Layer();
};

}  // namespace eng
