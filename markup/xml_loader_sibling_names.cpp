/*
 * Answers most lookups of an absent sibling name from a set of name hashes, and leaves the rest to
 * the parent. find() builds the set when there are enough children and drops it when the child
 * count or path counter no longer fits. The caller must report each loaded node through loaded(),
 * or the expected count falls behind and forces a rebuild.
 */
#include "markup/xml_loader_sibling_names.h"

namespace xmlLoader {

eng::Node* SiblingNames::find(std::string_view name) {
    if (!parent_) return nullptr;
    if (state_ == State::built &&
        (parent_->getChildrenCount() != expectedChildren_ || pathsFollowed != pathsSeen_))
        state_ = State::unbuilt;
    if (state_ == State::unbuilt && parent_->getChildrenCount() >= kIndexedFrom) build();
    if (state_ == State::built && !mayHave(name)) return nullptr;
    return parent_->getChildByName(name);
}

void SiblingNames::loaded(eng::Node* node, bool added) {
    if (state_ != State::built) return;
    if (node->getParent() != parent_) {
        // Added children that land elsewhere are found by the parent's own lookup only.
        if (added) state_ = State::off;
        return;
    }
    // A node configured in place was counted already, but its name goes in below either way, as
    // loading may have changed it.
    if (added) ++expectedChildren_;
    insert(node->getName());
}

void SiblingNames::build() {
    const auto& children = parent_->getChildren();
    // The two counts differ when the parent keeps its children elsewhere, so the index stays off
    // for good.
    if (children.size() != parent_->getChildrenCount()) {
        state_ = State::off;
        return;
    }
    slots_.assign(64, 0);
    used_ = 0;
    for (const auto& child : children) {
        if (child->getParent() != parent_) {
            state_ = State::off;
            return;
        }
        insert(child->getName());
    }
    expectedChildren_ = children.size();
    pathsSeen_ = pathsFollowed;
    state_ = State::built;
}

uint64_t SiblingNames::hashOf(std::string_view name) {
    // FNV-1a: names are short, so the simple hash is the quick one.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    // The slots take the low bits, which the high ones stir.
    hash ^= hash >> 29;
    // 0 marks a free slot, so a name hashing to 0 takes 1.
    return hash ? hash : 1;
}

void SiblingNames::insert(std::string_view name) {
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<uint64_t> old = std::move(slots_);
        slots_.assign(old.size() * 2, 0);
        used_ = 0;
        for (uint64_t hash : old) {
            if (!hash) continue;
            size_t i = hash & (slots_.size() - 1);
            while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = hash;
            ++used_;
        }
    }
    uint64_t hash = hashOf(name);
    size_t i = hash & (slots_.size() - 1);
    while (slots_[i]) {
        // Two names with one hash share a slot; that merely costs a scan.
        if (slots_[i] == hash) return;
        i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = hash;
    ++used_;
}

bool SiblingNames::mayHave(std::string_view name) const {
    uint64_t hash = hashOf(name);
    size_t i = hash & (slots_.size() - 1);
    while (slots_[i]) {
        if (slots_[i] == hash) return true;
        i = (i + 1) & (slots_.size() - 1);
    }
    return false;
}

}  // namespace xmlLoader
