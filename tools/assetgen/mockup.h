#pragma once

#include "tools/assetgen/pack.h"

namespace assetgen {

// A battle screen made of the pack's pictures; empty unless the pack kept its previews.
Image battleMockup(const Pack& pack);

}  // namespace assetgen
