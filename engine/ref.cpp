/*
 * Numbers objects from one atomic counter and deletes each when its count reaches zero.
 */
#include "engine/ref.h"

namespace eng {

namespace {
std::atomic<uint64_t> nextObjectId{1};
}

Ref::Ref() : objectId_(nextObjectId.fetch_add(1, std::memory_order_relaxed)) {}

Ref::~Ref() = default;

void Ref::release() {
    if (--refCount_ == 0) delete this;
}

}  // namespace eng
