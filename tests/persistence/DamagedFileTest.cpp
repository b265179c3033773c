// Files the program refuses: the load fails with its messages and the document stays as it was.
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "persistence/MapFileFixture.h"
#include "persistence/SpriteTypeFile.h"
#include "persistence/XmlArchive.h"
#include "persistence/YarbMapFile.h"

namespace {

// Throws instead of returning the text unchanged, so a fixture edit that removes the searched text
// fails the test instead of loading an undamaged file.
std::string replaceFirst(std::string s, const std::string& from, const std::string& to)
{
    const size_t at = s.find(from);
    if (at == std::string::npos) throw std::runtime_error("fixture text not found: " + from);
    return s.replace(at, from.size(), to);
}

// Keeps the text up to and including the marker and drops the rest: cutAfter("abcdef", "cd") gives
// "abcd".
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
    // end is searched from where begin starts, so the first end after begin is the one used, and
    // everything from begin through end is replaced by to.
    const size_t b = s.find(end, a);
    if (a == std::string::npos || b == std::string::npos) throw std::runtime_error("fixture span not found");
    return s.substr(0, a) + to + s.substr(b + end.size());
}

// One row of the parameter table: a name for the test, a function that damages the fixture text,
// and the messages the failed load must give.
struct DamageCase {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    const char* diagnostic;  // part of the description the diagnostic entry carries
    const wchar_t* reason = nullptr;  // what the user is told is wrong; by default that it is damaged as described
};

const wchar_t* const cutShort = L"The file is cut short";
const wchar_t* const notAMap = L"The file is not a Yarb map";
const wchar_t* const newer = L"The file was written by a newer version of Yarb";

// The start line of the layer item with object_id _3, the anchor that the pointer cases below
// rewrite; replaceFirst changes only its first appearance.
const std::string kSecondLayer = "\t\t\t<item class_id_reference=\"8\" object_id=\"_3\">";

// Each case damages the text of current.yarb. The four cuts all stop after </YarbMap>, so the root
// is read but the closing boost_serialization tag is missing or incomplete, and all report the
// same diagnostic. Each version case sets a class version one above what this program reads, as
// its diagnostic states.
const DamageCase kCases[] = {
    {"cut right after the root", [](const std::string& s) { return cutAfter(s, "</YarbMap>"); },
     "the document does not end with </boost_serialization>", cutShort},
    {"cut after the root's line", [](const std::string& s) { return cutAfter(s, "</YarbMap>\n"); },
     "the document does not end with </boost_serialization>", cutShort},
    {"cut inside the closing tag", [](const std::string& s) { return cutAfter(s, "</boost_ser"); },
     "the document does not end with </boost_serialization>", cutShort},
    {"closing tag without its end", [](const std::string& s) { return cutAfter(s, "</boost_serialization"); },
     "the document does not end with </boost_serialization>", cutShort},
    {"another root element",
     [](const std::string& s) { return replaceFirst(replaceFirst(s, "<YarbMap ", "<YarbMop "), "</YarbMap>", "</YarbMop>"); },
     "expected element <YarbMap> but found <YarbMop>", notAMap},
    {"colour above 255", [](const std::string& s) { return replaceFirst(s, "<bgColor.g>34<", "<bgColor.g>300<"); },
     "bgColor.g is 300, above 255"},
    {"map from a newer program",
     [](const std::string& s) { return replaceFirst(s, "tracking_level=\"0\" version=\"3\">", "tracking_level=\"0\" version=\"4\">"); },
     "The map has class version 4, newer than this program reads (3)", newer},
    {"layer from a newer program",
     [](const std::string& s) { return replaceFirst(s, "tracking_level=\"1\" version=\"2\"", "tracking_level=\"1\" version=\"4\""); },
     "A layer has class version 4, newer than this program reads (3)", newer},
    {"export settings from a newer program",
     [](const std::string& s) { return replaceFirst(s, "<importExport class_id=\"18\" tracking_level=\"0\" version=\"1\">", "<importExport class_id=\"18\" tracking_level=\"0\" version=\"3\">"); },
     "The export settings has class version 3, newer than this program reads (2)", newer},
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
     "unrecognized XML syntax", notAMap},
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
         // Swaps the whole second layer item, from its start line through its closing line, for an
         // empty item that refers to object _2 instead of defining _3.
         return replaceSpan(s, kSecondLayer, "\t\t\t</item>\n",
                            "\t\t\t<item class_id_reference=\"8\" object_id_reference=\"_2\"></item>\n");
     },
     "a layer reference names another object"},
    {"sprite points to a layer",
     [](const std::string& s) {
         // The sprite's type reference moves from object _1 to object _2, which the diagnostic
         // reports as not in the sprite type list.
         return replaceFirst(s, "object_id_reference=\"_1\"></type>", "object_id_reference=\"_2\"></type>");
     },
     "a sprite points to a sprite type that is not in the list"},
    {"sprite holds a type of its own",
     [](const std::string& s) {
         // The sprite defines a new sprite type, object _9, inline instead of referring to one in
         // the list, and gets the same diagnostic as a wrong reference.
         return replaceFirst(s, "<type class_id_reference=\"3\" object_id_reference=\"_1\"></type>",
                             "<type class_id_reference=\"3\" object_id=\"_9\"><name>x</name><createCode></createCode>"
                             "<imgPath><path></path></imgPath><tileIndex>0</tileIndex></type>");
     },
     "a sprite points to a sprite type that is not in the list"},
    {"sprite without a type",
     [](const std::string& s) {
         // A class id of -1 in place of the reference leaves the sprite with no sprite type.
         return replaceFirst(s, "<type class_id_reference=\"3\" object_id_reference=\"_1\"></type>", "<type class_id=\"-1\"></type>");
     },
     "a sprite has no sprite type"},
    {"bytes that are not UTF-8", [](const std::string& s) { return replaceFirst(s, "Level one", "Level \xff one"); },
     "invalid UTF-8 at byte", L"The file is damaged: invalid UTF-8 at byte 988"},
};

// MapFileTest supplies the folder, document, log and diagnostics; the parameter is one DamageCase.
class DamagedFileTest : public MapFileTest, public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_P(DamagedFileTest, FailsWithTheLoadMessagesAndLeavesTheDocumentAsItWas)
{
    // v1.yarb is loaded first so there is a document for the failed load to leave alone; before is
    // a second, separate read of the same file to compare against.
    writeImages();
    const std::wstring previous = copyFixture(L"v1.yarb");
    ASSERT_TRUE(loadMap(doc(), previous));
    YarbMap before;
    ASSERT_TRUE(xmlarchive::serialization::loadXML("YarbMap", previous, before));
    // Pointers to the first layer and sprite type let the test check that the failed load kept the
    // same objects, not only equal contents.
    Layer* const layer = doc().layerList.front();
    SpriteType* const type = &doc().spriteTypeList.types.front();
    // Messages of the first load are cleared so only the failed load's errors are compared.
    log.clear();

    const std::wstring path = dir.file(L"damaged.yarb");
    // The damage is applied to current.yarb, not to the v1.yarb that was loaded.
    writeFileBytes(path, GetParam().damage(fixtureBytes(L"current.yarb")));
    EXPECT_FALSE(loadMap(doc(), path));

    // For "colour above 255", which has no reason of its own, this gives "The file is damaged:
    // bgColor.g is 300, above 255".
    const std::wstring reason = GetParam().reason ? GetParam().reason
                                                  : L"The file is damaged: " + wxString(GetParam().diagnostic).ToStdWstring();
    EXPECT_EQ(log.errors(), loadErrors(path, reason));
    expectSameDocument(doc(), before);
    EXPECT_EQ(doc().layerList.front(), layer);
    EXPECT_EQ(&doc().spriteTypeList.types.front(), type);
    // The entry begins with the archive's fixed message followed directly by the case's
    // diagnostic, with no space between.
    const std::string expected = std::string("Error opening XML archive, the application could be in an inconsistentstate, "
                                             "please close and save changes to a different file.") +
                                 GetParam().diagnostic;
    // rfind from position 0 can only match at the start, so this checks that the diagnostics begin
    // with expected; the diagnostic may be only part of the description, as in the UTF-8 case,
    // whose byte number follows it.
    EXPECT_EQ(diagnostics().rfind(expected, 0), 0u) << diagnostics();
    // The last entry must end with an empty line, written as two CRLF pairs.
    EXPECT_EQ(diagnostics().substr(diagnostics().size() - 4), "\r\n\r\n");
}

// gtest takes only letters, digits and underscores in parameter names, so every other character of
// the case name is dropped: "colour above 255" becomes "colourabove255".
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(MapFileTest, SpriteTypeFileIsNotAMap)
{
    // A sprite type file is read as XML but has a YarbSpriteTypes root, so it is refused as not a
    // map instead of as damaged.
    const std::wstring path = copyFixture(L"types.yarbst");
    EXPECT_FALSE(loadMap(doc(), path));
    EXPECT_EQ(log.errors(), loadErrors(path, L"The file is not a Yarb map"));
    EXPECT_NE(diagnostics().find("expected element <YarbMap> but found <YarbSpriteTypes>"), std::string::npos);
}

// A file that cannot be opened is named with the system's reason and without the advice to
// recover it; one that was read but refused says what is wrong with it.
TEST_F(MapFileTest, EveryFailedLoadNamesItsReason)
{
    writeImages();
    const std::string current = fixtureBytes(L"current.yarb");
    // Writes the bytes and returns the path, so each case in the table below can create its file
    // inline.
    const auto write = [&](const wchar_t* name, const std::string& bytes) {
        writeFileBytes(dir.file(name), bytes);
        return dir.file(name);
    };
    // Files that cannot be opened get only the opening line and the system's reason, unlike
    // loadErrors, which is used for files that were read.
    const auto opening = [](const std::wstring& path, const wchar_t* reason) {
        return std::vector<std::wstring>{L"Error loading Yarb map from path: " + path + L"\n" + reason};
    };
    const std::wstring fifo = dir.file(L"pipe.yarb");
    // mkfifo makes a named pipe, a path that exists but is not a regular file; it must succeed for
    // the pipe case to mean anything.
    ASSERT_EQ(::mkfifo(toFsPath(fifo).c_str(), 0600), 0);
    const std::wstring png = dir.file(L"image.yarb");
    // A real PNG image gives bytes that are not XML at all.
    writeStripPng(png, 32, 16);

    // The cuts stop inside a value, a tag name or a text. 4294967295, which is 2^32 - 1, in place
    // of -16 and a letter in place of a tile number are both refused through valueErrors, which
    // names the field.
    const struct {
        std::wstring path;
        std::vector<std::wstring> errors;
    } cases[] = {
        {dir.file(L"nowhere.yarb"), opening(dir.file(L"nowhere.yarb"), L"No such file or directory")},
        {dir.path(), opening(dir.path(), L"Is a directory")},
        {fifo, opening(fifo, L"Not a regular file")},  // refused at once: nobody writes to the pipe
        {write(L"empty.yarb", ""), loadErrors(dir.file(L"empty.yarb"), L"The file is empty")},
        {write(L"cut1.yarb", cutAfter(current, "<tile>1")), loadErrors(dir.file(L"cut1.yarb"), L"The file is cut short")},
        {write(L"cut2.yarb", cutAfter(current, "<pxOff")), loadErrors(dir.file(L"cut2.yarb"), L"The file is cut short")},
        {write(L"cut3.yarb", cutAfter(current, "<name>Sky")), loadErrors(dir.file(L"cut3.yarb"), L"The file is cut short")},
        {png, loadErrors(png, L"The file is not a Yarb map")},
        {write(L"text.yarb", "hello\n"), loadErrors(dir.file(L"text.yarb"), L"The file is not a Yarb map")},
        {write(L"offset.yarb", replaceFirst(current, "<pxOffsetX>-16<", "<pxOffsetX>4294967295<")),
         valueErrors(dir.file(L"offset.yarb"), L"pxOffsetX")},
        {write(L"letter.yarb", replaceFirst(current, "<tile>14<", "<tile>x<")), valueErrors(dir.file(L"letter.yarb"), L"tile")},
    };
    // A map name set before the loads shows whether any failed load overwrote the document.
    doc().map.name = L"Open map";
    for (const auto& c : cases) {
        // The trace names the path of the case that failed.
        SCOPED_TRACE(wxString(c.path).utf8_string());
        // Cleared on each pass so each case compares only its own errors.
        log.clear();
        EXPECT_FALSE(loadMap(doc(), c.path));
        EXPECT_EQ(log.errors(), c.errors);
        EXPECT_EQ(doc().map.name, L"Open map");
    }
    // What could not be opened also goes to the diagnostic stream.
    for (const std::wstring& path : {dir.file(L"nowhere.yarb"), dir.path(), fifo})
        EXPECT_NE(diagnostics().find("vx::serialization::loadXML: Error opening " + toFsPath(path) + ".\r\n\r\n"),
                  std::string::npos);
}

// The system refuses to open the file for this user (a root test process drops its privileges).
TEST_F(MapFileTest, UnreadableFileNamesPermissionDenied)
{
    const std::wstring path = copyFixture(L"current.yarb");
    // Mode 0 takes every permission from the file, while the folder is set to 0755 so the
    // unprivileged process can reach the file and only opening it fails.
    ASSERT_EQ(::chmod(toFsPath(path).c_str(), 0), 0);
    ASSERT_EQ(::chmod(toFsPath(dir.path()).c_str(), 0755), 0);
    // The lambda's checks run in runUnprivileged, and the test expects it to report status 0.
    const int status = runUnprivileged([&] {
        return !loadMap(doc(), path) &&
               log.errors() ==
                   std::vector<std::wstring>{L"Error loading Yarb map from path: " + path + L"\nPermission denied"};
    });
    EXPECT_EQ(status, 0);
}

// Text that XML does not allow reaches no document, as bytes or as references, through either
// reader: the message names the field that holds it.
TEST_F(MapFileTest, ControlCharactersInAnyFieldAreRefused)
{
    writeImages();
    const std::string current = fixtureBytes(L"current.yarb");
    // Each case replaces from with to in its fixture and names the field reported. In the package
    // case the text holds 0x7F then 0x08 and only U+0008 is reported, so 0x7F is let through. The
    // NUL byte case gives its length, 24, because a C string would end at the NUL.
    const struct {
        const char* what;
        std::string from, to;
        const char* field;
        // Cases for the Haxe fields read haxe.yarb; the others keep this default.
        const wchar_t* fixture = L"current.yarb";
    } cases[] = {
        {"NUL reference in the base class", "<baseClassName>MapBase<", "<baseClassName>.bashrc&#0;<",
         "<baseClassName> holds the character U+0000"},
        {"NUL byte in the base class", "<baseClassName>MapBase<", std::string("<baseClassName>.bashrc\0<", 24),
         "<baseClassName> holds the character U+0000"},
        {"escape byte in a layer name", "<name>Ground floor<", "<name>Ground\x1b floor<",
         "<name> of layer 1 holds the character U+001B"},
        {"hex reference in a property name", "<first>health<", "<first>hea&#x1;lth<",
         "<properties> of sprite 1 of layer 1 holds the character U+0001"},
        {"reference in a creation code", "<createCode>new Coin(x, y)<", "<createCode>new Coin(x, y)&#31;<",
         "<createCode> of sprite type 2 holds the character U+001F"},
        {"byte in the package", "<package>com.game.maps<", "<package>com.game\x7f\x08.maps<",
         "<package> holds the character U+0008"},
        {"byte in a custom value", "<first>title<", "<first>ti\x02tle<", "<customValues> holds the character U+0002"},
        {"byte in the Haxe package", "<haxePackage>levels.forest<", "<haxePackage>levels\x01.forest<",
         "<haxePackage> holds the character U+0001", L"haxe.yarb"},
        {"reference in the game folder", "<path>../game</path>", "<path>../game&#27;</path>",
         "<haxeGameDirPath> holds the character U+001B", L"haxe.yarb"},
    };
    for (const auto& c : cases) {
        // Both reader engines run every case, and each must refuse the text with the same message.
        for (const auto engine : {xmlarchive::serialization::Engine::fast, xmlarchive::serialization::Engine::reference}) {
            SCOPED_TRACE(c.what);
            const std::wstring path = dir.file(L"control.yarb");
            writeFileBytes(path, replaceFirst(fixtureBytes(c.fixture), c.from, c.to));
            FileProblem problem;
            YarbMap m;
            // loadXML is called directly into a fresh YarbMap, so the reported field comes from
            // the reader, not from loadMap.
            EXPECT_FALSE(xmlarchive::serialization::loadXML("YarbMap", path, m, &problem, {}, engine));
            EXPECT_EQ(problem.reason(FileProblem::Content::map),
                      wxString("The file is damaged: ") + c.field + ", which XML does not allow");
        }
    }
    // Tabs and line breaks are text like any other.
    const std::wstring path = dir.file(L"breaks.yarb");
    // A raw tab and a newline written as &#10; are allowed, and the name reads back with both.
    writeFileBytes(path, replaceFirst(current, "<name>Ground floor<", "<name>Ground\tfloor&#10;<"));
    ASSERT_TRUE(loadMap(doc(), path));
    EXPECT_EQ(doc().layerList.front()->name, L"Ground\tfloor\n");

    // The same for sprite-type files, with the load's messages.
    const std::wstring types = dir.file(L"types.yarbst");
    // A NUL reference in a sprite type name; importSpriteTypes reports it under its own "Error
    // loading Yarb Sprite Types" line.
    writeFileBytes(types, replaceFirst(fixtureBytes(L"types.yarbst"), "<name>Door<", "<name>Do&#0;or<"));
    SpriteTypeList imported;
    EXPECT_FALSE(importSpriteTypes(types, imported, dir.path()));
    EXPECT_EQ(log.errors().back(), L"Error loading Yarb Sprite Types at path: " + types +
                                       L"\nThe file is damaged: <name> of sprite type 2 holds the character U+0000, "
                                       L"which XML does not allow");
}
