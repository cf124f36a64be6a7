#pragma once
// The names a parent's children may carry, kept while a list of node elements loads into it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace xmlLoader {

// An element that names a node already there configures that node in place, so every
// named element asks the parent for a child of its name. A screen of thousands of cards
// would make that a scan of all earlier siblings per card; this index answers "no such
// child" without one. Whenever a name may be there the parent's own `getChildByName`
// answers, so the node found is always the one the parent gives.
//
// The index holds the names of the children when it was made and of every node the list
// loaded since (a superset: a renamed child leaves its old name behind, which costs only a
// scan). It is made again when something else may have added or renamed a child: the
// count of children is not the one expected, or an element followed a path (a path can
// reach a sibling and rename it). A parent that keeps its children elsewhere (a clipping
// menu) is always asked itself, and so is one with few children, whose scan is cheaper.
class SiblingNames {
public:
    explicit SiblingNames(eng::Node* parent) : parent_(parent) {}

    // The parent's child of that name, or null.
    eng::Node* find(std::string_view name);
    // An element of the list was loaded into `node`, which was then added to the parent
    // when `added`.
    void loaded(eng::Node* node, bool added);
    // Some element followed a path.
    static void pathFollowed() { ++pathsFollowed; }

private:
    enum class State { unbuilt, built, off };
    // Below this many children a scan is cheaper than the index.
    static constexpr size_t kIndexedFrom = 32;

    void build();
    void insert(std::string_view name);
    bool mayHave(std::string_view name) const;
    static uint64_t hashOf(std::string_view name);

    static inline unsigned pathsFollowed = 0;

    eng::Node* parent_;
    State state_ = State::unbuilt;
    // Open addressing over name hashes; 0 marks a free slot.
    std::vector<uint64_t> slots_;
    size_t used_ = 0;
    size_t expectedChildren_ = 0;
    unsigned pathsSeen_ = 0;
};

}  // namespace xmlLoader
