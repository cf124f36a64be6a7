/*
 * Checks reading XML from files and from text, above all what reaches the log: nothing for a good
 * or a missing file, and one line with the name and reason for malformed text. The fixture writes
 * small files into the test's temporary folder and counts log lines.
 */
#include "engine/xml_file.h"

#include <fstream>

#include "engine/file_service.h"
#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

class XmlFileTest : public test::MediaTest {
protected:
    // The stream is a temporary, so the file is flushed and closed before its path is returned for
    // reading.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(tmp() + "/" + name, std::ios::binary) << text;
        return tmp() + "/" + name;
    }
    size_t lineCount() const { return Platform::instance().logLines().size(); }
};

TEST_F(XmlFileTest, AWellFormedFileParsesWithoutALogLine) {
    pugi::xml_document doc;
    ASSERT_TRUE(readXmlFile(doc, write("good.xml", "<config><a>1</a></config>")));
    EXPECT_STREQ(doc.document_element().child("a").text().as_string(), "1");
    EXPECT_EQ(lineCount(), 0u);
}

TEST_F(XmlFileTest, AMalformedTextLogsOneLineWithTheFileAndTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // In the third text the config tag fills bytes 0 to 7, the a tag 8 to 10 and the digit 11;
    // after two more characters the wrong name sits at byte 14, counted from 0.
    const Case cases[] = {
        {"<config><a>1</a>", "Start-end tags mismatch at byte"},  // cut off before its end
        {"<config><a>1</a", "at byte"},                           // cut off inside a tag
        {"<config><a>1</b></config>", "Start-end tags mismatch at byte 14"},
        {"", "No document element found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Lines from earlier cases would otherwise add to the count.
        Platform::instance().clearLog();
        pugi::xml_document doc;
        EXPECT_FALSE(parseXml(doc, c.text, "ini/config.xml"));
        EXPECT_FALSE(doc.first_child()) << "a broken document is left empty";
        ASSERT_EQ(lineCount(), 1u);
        const std::string& line = Platform::instance().logLines().back();
        EXPECT_NE(line.find("\"ini/config.xml\" is malformed"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

TEST_F(XmlFileTest, AMissingFileIsSilent) {
    pugi::xml_document doc;
    EXPECT_FALSE(readXmlFile(doc, tmp() + "/absent.xml"));
    EXPECT_EQ(lineCount(), 0u);
}

TEST_F(XmlFileTest, AFileReadThroughTheSearchPathsIsNamedAsAsked) {
    write("broken.xml", "<root>");
    // Makes the bare name resolvable.
    FileService::instance().setResourceRoot(tmp());
    pugi::xml_document doc;
    EXPECT_FALSE(readXmlFile(doc, "broken.xml"));
    EXPECT_TRUE(logged("XML file \"broken.xml\" is malformed"));
}

}  // namespace
}  // namespace eng
