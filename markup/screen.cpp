#include "markup/values.h"

namespace {
eng::Size designSize;
}

eng::Size designSizeForPoints() {
    return designSize;
}
void setDesignSizeForPoints(eng::Size size) {
    designSize = size;
}
