/*
 * Fills a collection from the child elements of an XML root; the path overload reads the file and
 * passes its root on.
 */
#include "markup/param_collection_file.h"

#include "engine/xml_file.h"

void load_paramcollection(ParamCollection& collection, const std::string& path) {
    pugi::xml_document doc;
    if (!eng::readXmlFile(doc, path)) return;
    load_paramcollection(collection, doc.document_element());
}

void load_paramcollection(ParamCollection& collection, const pugi::xml_node& element) {
    for (const auto& child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string key = child.attribute("name").as_string();
        if (key.empty()) key = child.name();
        std::string value = child.attribute("value").as_string();
        // An attribute that is present but empty also falls back to the text.
        if (value.empty()) value = child.text().as_string();
        collection.set(key, value, true);
    }
}
