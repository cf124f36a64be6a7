#pragma once
// Parameter-collection files such as "ini/sounds.xml".
//
// Each child element of the root is one entry: the key is its attribute "name" (the
// element name when that is empty), the value its attribute "value" (the element text when
// that is empty). Values are macro-expanded and replace earlier entries of the same key.
#include <string>

#include <pugixml.hpp>

#include "markup/param_collection.h"

// Reads the file through the search paths; a missing file adds nothing.
void load_paramcollection(ParamCollection& collection, const std::string& path);
void load_paramcollection(ParamCollection& collection, const pugi::xml_node& element);
