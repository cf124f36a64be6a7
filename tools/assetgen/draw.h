// Drawing helpers shared by the picture groups: icons, buttons, text.
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// Icons are drawn in a 64 x 64 box; the painter's origin and scale place them.
void drawIcon(Painter& p, const std::string& name);
Image icon(const std::string& name, int size);
const std::vector<std::string>& iconNames();

// A lightning stroke from a to b: steps straight pieces, each bend up to amp off the line.
Shape bolt(Vec a, Vec b, int steps, float amp, float width, uint32_t seed);

enum class ButtonState { Normal, Selected, Disabled };
// A raised, rounded button face; selected is lit and pressed down, disabled is grey.
Image buttonFace(int w, int h, Color base, ButtonState state, float corner = -1);
// A round button with an icon on it.
Image roundButton(int size, Color base, const std::string& iconName, ButtonState state);

// Text rasterised from a DejaVu face with a vertical gradient and an optional outline.
void setFontFolder(const std::string& dir);
Image renderText(const std::string& utf8, const char* face, float px, Color top, Color bottom, float outline,
                 Color outlineColor);

}  // namespace assetgen
