#pragma once
// The currency bar: the player's gold, fuel and other counters over a screen.
//
// For now it is an empty layer named "scorelayer", so the windows that add and remove the
// bar already find it by name; the bar built from its layout replaces the body.
#include "markup/layer_ext.h"

class ScoreLayer : public LayerExt {
public:
    static IntrusivePtr<ScoreLayer> create() {
        IntrusivePtr<ScoreLayer> layer = createAndInit<ScoreLayer>();
        if (layer) layer->setName("scorelayer");
        return layer;
    }
};
