#pragma once
// Actions written in data as one line of text: NAME[ARGUMENTS].
//
//   Sequence[MoveBy[0.5,0,20],FadeOut[0.3],RemoveSelf[]]
//
// Reading a text:
// - Every space, tab, line feed and carriage return is dropped and macros are expanded
//   first, so texts may span several lines ("1 0" reads as 10).
// - NAME is the text before the first "["; a text without "[" gives no action, so
//   "RemoveSelf" is nothing while "RemoveSelf[]" removes the node.
// - ARGUMENTS is the text up to the matching "]" (brackets nest), cut at the commas that
//   are not inside nested brackets; the last piece always counts, so "[]" is one empty
//   argument. Numbers take the float form of the value texts (ranges "A..B" allowed),
//   missing numbers read as 0; counts and colour channels are integers.
// - An unknown name, or an argument that should be an action and is not, gives null. A
//   Sequence or Spawn leaves out members that give no timed action, and is null when none
//   is left. Nothing is logged: content checks its own texts.
//
// Names: Sequence, Spawn, DelayTime, ScaleTo/By, SkewTo/By, MoveTo/By, RotateTo/By,
// JumpTo/By (d, x, y, height, jumps), Blink (d, times), FadeTo (d, opacity), FadeIn,
// FadeOut, TintTo/By (d, r, g, b), Text (d, end, prefix, suffix: see ActionText),
// RepeatForever (action), Repeat (action, times), EaseIn/Out/InOut (action, rate),
// BounceIn/Out/InOut, BackIn/Out/InOut, SineIn/Out/InOut (action), Bezier (action, p0, p1,
// p2, p3), Animate (d, frame description: see below), RemoveSelf, Show, Hide.
//
// Parsed texts are kept as prototypes under their final text (after whitespace removal
// and macro expansion) and each load answers a fresh clone, so a text is parsed once per
// process. Texts with a random range are parsed on every load, so each load draws anew;
// so are texts that lost a member (a frame animation whose images were not loaded yet
// may work on a later load).
//
// Frame animations, Animate[d,DESCRIPTION]; the description is every argument after the
// duration, joined with ",":
//   [folder:DIR,]frames:NAME,NAME,...          frames DIR+NAME
//   [folder:DIR,]indexes:STEM.EXT,N,A:B,...    frames DIR+STEM+index+EXT for each index N
//                                              and each index from A to B (up or down)
// Indexes are zero-padded to the width of the widest index text written, so "8:10" gives
// 08, 09, 10. A name is kept when the image manager knows it as a sprite frame or it is an
// existing image file (shown whole); each frame lasts d / count and the animation plays
// once. Animations are cached under their description, so a description keeps the
// duration of its first use; a description that finds no frame gives no action and is not
// cached.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/sprite_frame.h"
#include "markup/intrusive_ptr.h"

namespace pugi {
class xml_node;
}

namespace xmlLoader {

IntrusivePtr<eng::Action> load_action(std::string_view text);
// The action text is the element's attribute "value".
IntrusivePtr<eng::Action> load_action(const pugi::xml_node& element);
// The root element of the file, read as above; null when the file is missing.
IntrusivePtr<eng::Action> load_action_from_file(const std::string& path);

}  // namespace xmlLoader

namespace action_text {

// The frame names a description lists, in order, before any lookup. At most
// kMaxFrameNames names are made; a longer list is cut and logged once.
std::vector<std::string> frameNames(std::string_view description);
inline constexpr size_t kMaxFrameNames = 4096;

// The frame an image name shows: a sprite frame the image manager knows, else an existing
// image file shown whole; null when there is neither. Replaceable so that tests and tools
// decide it themselves; an empty function restores the default.
using FrameLookup = std::function<eng::RefPtr<eng::SpriteFrame>(const std::string& name)>;
void setFrameLookup(FrameLookup lookup);
eng::RefPtr<eng::SpriteFrame> lookupFrame(const std::string& name);

// Drops the prototypes and the frame-animation cache (tests, reloading content).
void clearCaches();
size_t cachedPrototypeCount();
size_t cachedAnimationCount();

}  // namespace action_text
