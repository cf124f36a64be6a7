#pragma once
// Effects that a shader would do, done on the CPU for SDL's 2-D renderer, which runs no
// shaders:
// - `grayscaleCopy`: a texture's grey twin (luma 0.299 R + 0.587 G + 0.114 B, alpha
//   kept). The renderer draws it in place of the texture for commands under the built-in
//   "grayscale" program.
// - `blur`: a captured picture softened by three box passes per axis (close to a Gaussian
//   of the same radius), for the blurred layer behind dialogs. The edges repeat their last
//   pixel, so a blurred screen does not darken at its border.
// - `dilate`: a coverage mask grown by a radius (round), for text outlines.
// Every other program draws as the default one.
#include <cstdint>
#include <vector>

#include "engine/ref.h"
#include "engine/sdl/offscreen.h"

namespace eng {

class Texture;

// Null when the texture has no pixels.
RefPtr<Texture> grayscaleCopy(const Texture& source);
void grayscale(std::vector<uint8_t>& rgba);
// Radius in pixels; 0 leaves the picture as it is.
void blur(PixelBuffer& picture, int radius);
// Each pixel of a `w` x `h` mask becomes the largest within `radius` of it.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& alpha, int w, int h, int radius);

}  // namespace eng
