// Files the program refuses: the load fails with its messages and the document stays as it was.
#include <functional>

#include <gtest/gtest.h>

#include "persistence/MapFileFixture.h"
#include "persistence/XmlArchive.h"

namespace {

std::string replaceFirst(std::string s, const std::string& from, const std::string& to)
{
    const size_t at = s.find(from);
    if (at == std::string::npos) throw std::runtime_error("fixture text not found: " + from);
    return s.replace(at, from.size(), to);
}

std::string cutAfter(const std::string& s, const std::string& marker)
{
    const size_t at = s.find(marker);
    if (at == std::string::npos) throw std::runtime_error("fixture text not found: " + marker);
    return s.substr(0, at + marker.size());
}

// Replaces the text from `begin` up to and including `end` (searched after `begin`).
std::string replaceSpan(const std::string& s, const std::string& begin, const std::string& end, const std::string& to)
{
    const size_t a = s.find(begin);
    const size_t b = s.find(end, a);
    if (a == std::string::npos || b == std::string::npos) throw std::runtime_error("fixture span not found");
    return s.substr(0, a) + to + s.substr(b + end.size());
}

struct DamageCase {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    const char* diagnostic;  // part of the description the diagnostic entry carries
};

const std::string kSecondLayer = "\t\t\t<item class_id_reference=\"8\" object_id=\"_3\">";

const DamageCase kCases[] = {
    {"cut right after the root", [](const std::string& s) { return cutAfter(s, "</YarbMap>"); },
     "the document does not end with </boost_serialization>"},
    {"cut after the root's line", [](const std::string& s) { return cutAfter(s, "</YarbMap>\n"); },
     "the document does not end with </boost_serialization>"},
    {"cut inside the closing tag", [](const std::string& s) { return cutAfter(s, "</boost_ser"); },
     "the document does not end with </boost_serialization>"},
    {"closing tag without its end", [](const std::string& s) { return cutAfter(s, "</boost_serialization"); },
     "the document does not end with </boost_serialization>"},
    {"another root element",
     [](const std::string& s) { return replaceFirst(replaceFirst(s, "<YarbMap ", "<YarbMop "), "</YarbMap>", "</YarbMop>"); },
     "expected element <YarbMap> but found <YarbMop>"},
    {"colour above 255", [](const std::string& s) { return replaceFirst(s, "<bgColor.g>34<", "<bgColor.g>300<"); },
     "bgColor.g is 300, above 255"},
    {"map from a newer program",
     [](const std::string& s) { return replaceFirst(s, "tracking_level=\"0\" version=\"3\">", "tracking_level=\"0\" version=\"4\">"); },
     "The map has class version 4, newer than this program reads (3)"},
    {"layer from a newer program",
     [](const std::string& s) { return replaceFirst(s, "tracking_level=\"1\" version=\"2\"", "tracking_level=\"1\" version=\"3\""); },
     "A layer has class version 3, newer than this program reads (2)"},
    {"grid size differs from its cells", [](const std::string& s) { return replaceFirst(s, "<width>3</width>", "<width>4</width>"); },
     "a layer grid of 4 x 2 holds 6 cells"},
    {"end tag renamed", [](const std::string& s) { return replaceFirst(s, "</pxOffsetX>", "</pxOffsetZ>"); },
     "XML start/end tag mismatch - pxOffsetX"},
    {"end tag longer than its name",
     [](const std::string& s) { return replaceFirst(s, "</spriteTypeList>", "</spriteTypeListWithAVeryLongNameIndeed>"); },
     "XML start/end tag mismatch - spriteTypeList"},
    {"start tag renamed", [](const std::string& s) { return replaceFirst(s, "<pxOffsetY>8</pxOffsetY>", "<pxOffsetZ>8</pxOffsetY>"); },
     "expected element <pxOffsetY> but found <pxOffsetZ>"},
    {"broken header", [](const std::string& s) { return replaceFirst(s, "<!DOCTYPE boost_serialization>", "<!DOCTYPE"); },
     "unrecognized XML syntax"},
    {"layer pointer to an unknown class",
     [](const std::string& s) { return replaceFirst(s, kSecondLayer, "\t\t\t<item class_id_reference=\"99\" object_id=\"_3\">"); },
     "a reference names an object of the wrong kind (class id 99)"},
    {"layer pointer to the sprite type class",
     [](const std::string& s) { return replaceFirst(s, kSecondLayer, "\t\t\t<item class_id_reference=\"3\" object_id=\"_3\">"); },
     "a reference names an object of the wrong kind (class id 3)"},
    {"layer pointer to a negative class",
     [](const std::string& s) { return replaceFirst(s, kSecondLayer, "\t\t\t<item class_id_reference=\"-5\" object_id=\"_3\">"); },
     "a reference names an object of the wrong kind (class id -5)"},
    {"second layer names the first",
     [](const std::string& s) {
         return replaceSpan(s, kSecondLayer, "\t\t\t</item>\n",
                            "\t\t\t<item class_id_reference=\"8\" object_id_reference=\"_2\"></item>\n");
     },
     "a layer reference names another object"},
    {"sprite points to a layer",
     [](const std::string& s) {
         return replaceFirst(s, "object_id_reference=\"_1\"></type>", "object_id_reference=\"_2\"></type>");
     },
     "a sprite points to a sprite type that is not in the list"},
    {"sprite holds a type of its own",
     [](const std::string& s) {
         return replaceFirst(s, "<type class_id_reference=\"3\" object_id_reference=\"_1\"></type>",
                             "<type class_id_reference=\"3\" object_id=\"_9\"><name>x</name><createCode></createCode>"
                             "<imgPath><path></path></imgPath><tileIndex>0</tileIndex></type>");
     },
     "a sprite points to a sprite type that is not in the list"},
    {"sprite without a type",
     [](const std::string& s) {
         return replaceFirst(s, "<type class_id_reference=\"3\" object_id_reference=\"_1\"></type>", "<type class_id=\"-1\"></type>");
     },
     "a sprite has no sprite type"},
    {"bytes that are not UTF-8", [](const std::string& s) { return replaceFirst(s, "Level one", "Level \xff one"); },
     "invalid UTF-8 at byte"},
};

class DamagedFileTest : public MapFileTest, public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_P(DamagedFileTest, FailsWithTheLoadMessagesAndLeavesTheDocumentAsItWas)
{
    writeImages();
    const std::wstring previous = copyFixture(L"v1.yarb");
    ASSERT_TRUE(doc().loadFrom(previous));
    YarbMap before;
    ASSERT_TRUE(vx::serialization::loadXML("YarbMap", previous, before));
    Layer* const layer = doc().layerList.front();
    SpriteType* const type = &doc().spriteTypeList.types.front();
    editingState().currentLayer = layer;
    log.clear();

    const std::wstring path = dir.file(L"damaged.yarb");
    writeFileBytes(path, GetParam().damage(fixtureBytes(L"current.yarb")));
    EXPECT_FALSE(doc().loadFrom(path));

    EXPECT_EQ(log.errors(), loadErrors(path));
    expectSameDocument(doc(), before);
    EXPECT_EQ(doc().layerList.front(), layer);
    EXPECT_EQ(&doc().spriteTypeList.types.front(), type);
    EXPECT_EQ(editingState().currentLayer, layer);
    const std::string expected = std::string("Error opening XML archive, the application could be in an inconsistentstate, "
                                             "please close and save changes to a different file.") +
                                 GetParam().diagnostic;
    EXPECT_EQ(diagnostics().rfind(expected, 0), 0u) << diagnostics();
    EXPECT_EQ(diagnostics().substr(diagnostics().size() - 4), "\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(MapFileTest, SpriteTypeFileIsNotAMap)
{
    const std::wstring path = copyFixture(L"types.yarbst");
    EXPECT_FALSE(doc().loadFrom(path));
    EXPECT_EQ(log.errors(), loadErrors(path));
    EXPECT_NE(diagnostics().find("expected element <YarbMap> but found <YarbSpriteTypes>"), std::string::npos);
}

TEST_F(MapFileTest, MissingFileOrFolderCannotBeOpened)
{
    doc().map.name = L"Open map";
    for (const std::wstring& path : {dir.file(L"nowhere.yarb"), dir.path()}) {
        log.clear();
        EXPECT_FALSE(doc().loadFrom(path));
        EXPECT_EQ(log.errors(), loadErrors(path));
        EXPECT_EQ(doc().map.name, L"Open map");
    }
    const std::string entry1 = "vx::serialization::loadXML: Error opening " + toFsPath(dir.file(L"nowhere.yarb")) + ".\r\n\r\n";
    const std::string entry2 = "vx::serialization::loadXML: Error opening " + toFsPath(dir.path()) + ".\r\n\r\n";
    EXPECT_EQ(diagnostics(), entry1 + entry2);
}
