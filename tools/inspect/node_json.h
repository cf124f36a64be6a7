#pragma once
// A node tree as JSON, one object a node, children in child order, written by RapidJSON's
// writer.
#include <ostream>

#include "engine/node.h"

// The class name shown for a node: the game's own class names as they are, engine classes
// without their namespace.
std::string nodeClassName(const eng::Node& node);

void writeNodeJson(std::ostream& out, const eng::Node& node);
