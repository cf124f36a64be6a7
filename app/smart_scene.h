#pragma once
// Scenes with modal layers. For now only the process-wide shade opacity is kept; the scene
// with its layer stack replaces this.
class SmartScene {
public:
    // The opacity (0..255) the shade behind modal layers fades to, for all scenes.
    static void setOpacityBackLayer(int opacity) { opacityBackLayer_ = opacity; }
    static int getOpacityBackLayer() { return opacityBackLayer_; }

private:
    static inline int opacityBackLayer_ = 204;
};
