#pragma once
// Reading XML files.
//
// Every file the game reads as XML is parsed here, so a malformed one is reported the same
// way wherever it is read: one log line that names the file and gives the parser's reason
// and the byte where it stopped, e.g.
//   XML file "ini/config.xml" is malformed: Start-end tags mismatch at byte 120
// The document is then left empty, so its reader falls back to its defaults as it does for
// a missing file. A missing file is no fault of its text and logs nothing here: many files
// are optional, and the caller knows whether this one is.
#include <string_view>

#include <pugixml.hpp>

namespace eng {

// Parses `text`, the contents of the file `path` (named in the log line only). False, with
// `doc` empty and one log line, when the text is not well-formed XML.
bool parseXml(pugi::xml_document& doc, std::string_view text, std::string_view path);

// Reads `path` through the file service and parses it. False with `doc` empty when the file
// is missing (silently) or malformed (logged as above).
bool readXmlFile(pugi::xml_document& doc, std::string_view path);

// The number in an attribute, read as every number in text is (engine/number_text.h), so
// under every process locale; `fallback` when the attribute is missing or holds no number.
float attributeFloat(const pugi::xml_attribute& attribute, float fallback = 0);
int attributeInt(const pugi::xml_attribute& attribute, int fallback = 0);

}  // namespace eng
