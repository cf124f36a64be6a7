#pragma once
// Cut-scenes: a node tree and its timeline, read from one file, played once from frame 0.
//
// Scene file (XML, our own format):
//     <cutscene frames="120" fps="30" width="480" height="320">
//       <node name="sky" image="cutscene/sky.png" x="240" y="160" z="-1"/>
//       <node name="hero" image="cutscene/hero.png" x="-40" y="80">
//         <key frame="0" x="-40"/>
//         <key frame="60" x="240" rotation="10"/>
//         <key frame="90" opacity="0"/>
//         <label name="says" font="fonts/main.fnt" text="Hold the line!" y="60"/>
//       </node>
//     </cutscene>
// - `cutscene`: "frames" (the frame count, at least 1), "fps" (frames per second, default
//   30), "width"/"height" (the node's content size, default 0).
// - `node` (a sprite when it has "image", else a plain node) and `label` ("text" in the
//   "font": a ".fnt" bitmap font, a ".ttf" file or a system font name, at "size" points,
//   default "Arial" 24; a font that cannot be loaded falls back to "Arial") may nest. Attributes, all
//   optional: name, tag, x, y, z, anchorx, anchory (sprites and labels default to 0.5), scale, scalex,
//   scaley, rotation, opacity (0..255), visible ("0"/"false" hide).
// - `key` children animate their node: at "frame" they set any of x, y, scale, scalex,
//   scaley, rotation, opacity and visible. Between two keys of a property the value moves
//   linearly (visible switches at the later key); before the first key the node keeps its
//   own value, after the last it stays at the last key's value.
// Playing: `play(onLastFrame)` shows frame 0 and then advances with the per-frame update
// (while the node runs); when the last frame (frames - 1) is reached, the timeline stops
// and `onLastFrame` is called once. It does not loop.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace eng {

class CutsceneNode : public Node {
public:
    // Null (and a log line) when the file cannot be read or is not a cut-scene.
    static RefPtr<CutsceneNode> createFromFile(const std::string& path);
    // `path` is only used in log lines.
    static RefPtr<CutsceneNode> createFromText(std::string_view xml, const std::string& path = "cut-scene");

    int getFrameCount() const { return frameCount_; }
    float getFrameRate() const { return fps_; }
    int getCurrentFrame() const { return frame_; }
    bool isPlaying() const { return playing_; }

    void play(std::function<void()> onLastFrame = {});
    void stop() { playing_ = false; }
    // Shows a frame without playing.
    void gotoFrame(int frame);

    void update(float dt) override;

    // One animated property of one node (public for the loader; not meant for callers).
    enum class Property : uint8_t { X, Y, ScaleX, ScaleY, Rotation, Opacity, Visible };
    struct Key {
        int frame;
        float value;
    };
    struct Channel {
        RefPtr<Node> node;  // kept even if the game takes it out of the tree
        Property property;
        std::vector<Key> keys;  // sorted by frame
    };

private:
    CutsceneNode() = default;
    void apply(int frame);

    int frameCount_ = 1;
    float fps_ = 30;
    std::vector<Channel> channels_;
    bool playing_ = false;
    float time_ = 0;
    int frame_ = 0;
    std::function<void()> onLastFrame_;
};

}  // namespace eng
