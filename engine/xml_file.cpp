/*
 * Loads XML text into a document and reads numbers from its attributes, with a fallback where none
 * can be read.
 */
#include "engine/xml_file.h"

#include <string>

#include "engine/file_service.h"
#include "engine/number_text.h"
#include "engine/platform.h"

namespace eng {

bool parseXml(pugi::xml_document& doc, std::string_view text, std::string_view path) {
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (result) return true;
    // A failed parse can leave the nodes read so far; the reason and offset live in the result, so
    // they outlast this reset.
    doc.reset();
    log("XML file \"" + std::string(path) + "\" is malformed: " + result.description() + " at byte " +
        std::to_string(result.offset));
    return false;
}

bool readXmlFile(pugi::xml_document& doc, std::string_view path) {
    std::string text;
    if (!FileService::instance().readText(path, text)) {
        // Clears what a reused document held from an earlier load.
        doc.reset();
        return false;
    }
    return parseXml(doc, text, path);
}

float attributeFloat(const pugi::xml_attribute& attribute, float fallback) {
    return readReal<float>(attribute.value()).valueOr(fallback);
}

int attributeInt(const pugi::xml_attribute& attribute, int fallback) {
    return readInteger<int>(attribute.value()).valueOr(fallback);
}

}  // namespace eng
