/*
 * Tests, under a temporary folder, that the editor's associate command registers .yarb files for
 * the current user: a shared-MIME package, a desktop entry whose Exec line runs this executable,
 * PNG mime-type icons, and the default in mimeapps.list. Each test points HOME and the XDG
 * variables at the temporary folder through ScopedEnv, which puts back the previous values when
 * the test ends, so every write lands there. The menu command reports through the captured log,
 * with one message on success and one error on failure. The last two tests call FileAssociation
 * directly to check how an installed program is recognized and how the Exec value is quoted.
 */
#include <cstdlib>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "ui/FileAssociation.h"

namespace {

// Sets (or, with nullptr, unsets) an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // Reads the old value before changing it, so the destructor can tell an unset variable from an
    // empty one and restore exactly that. The name pointer is kept, not copied, so it must outlive
    // the object; the tests pass string literals.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        hadValue_ = old != nullptr;
        // The old text is copied now because the pointer from getenv may not stay valid after
        // setenv or unsetenv.
        if (old) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (hadValue_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool hadValue_;
    std::string old_;
};

// Converts the wide paths of the temporary folder to UTF-8 for setenv and for comparisons with
// file bytes.
std::string utf8(const std::wstring& s)
{
    return wxString(s).utf8_string();
}

// The one message the associate command is expected to log on success.
const wxString successMessage =
    "\".yarb\" files successfully associated.\nSometimes a reboot is required to show the proper icons.";

}  // namespace

class FileAssociationTest : public GuiTest {
protected:
    // Goes through the menu as a user would, so the command's own reporting to the log is tested
    // as well.
    void associate() { sendMenu(editor(), EditorFrame::ID_ASSOCIATE); }
    // The relative path is appended to the folder's path with no separator added, so it starts
    // with the first folder name, as in data/mime/packages/yarb.xml.
    std::string read(const std::wstring& relative) { return readFileBytes(tempDir().path() + relative); }
};

TEST_F(FileAssociationTest, RegistersTheMapTypeForTheCurrentUser)
{
    // Both XDG homes point into the temporary folder, and neither folder is created here, so the
    // command must create them itself.
    const std::string data = utf8(tempDir().file(L"data"));
    const std::string config = utf8(tempDir().file(L"config"));
    ScopedEnv d("XDG_DATA_HOME", data.c_str());
    ScopedEnv c("XDG_CONFIG_HOME", config.c_str());
    associate();
    // Exactly one message and no error: a successful command reports once.
    EXPECT_EQ(log.messages(), std::vector<std::wstring>{successMessage.ToStdWstring()});
    EXPECT_TRUE(log.errors().empty());

    // The same files as the installation, but for the Exec line.
    const std::string mime = read(L"data/mime/packages/yarb.xml");
    // The MIME package is byte for byte the one shipped in the source tree's packaging folder.
    EXPECT_EQ(mime, readFileBytes(YARB_SOURCE_DIR L"/packaging/yarb-mime.xml"));
    EXPECT_NE(mime.find("<mime-type type=\"application/x-yarb\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.yarb\"/>"), std::string::npos);

    const std::string desktop = read(L"data/applications/yarb.desktop");
    const std::string exe = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    std::string installed = readFileBytes(YARB_BINARY_DIR L"/generated/packaging/yarb.desktop");
    const std::string installedExec = "\nExec=yarb %f\n";
    ASSERT_NE(installed.find(installedExec), std::string::npos) << installed;
    // The installed entry runs yarb from the PATH, but the per-user entry must run this very
    // executable, quoted. Only that line is swapped before the two are compared.
    installed.replace(installed.find(installedExec), installedExec.size(), "\nExec=\"" + exe + "\" %f\n");
    EXPECT_EQ(desktop, installed);
    EXPECT_NE(desktop.find("\nMimeType=application/x-yarb;\n"), std::string::npos);

    // Every listed size must exist as a PNG of exactly that many pixels per side under the hicolor
    // theme.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const wxString icon = wxString::Format("%sdata/icons/hicolor/%dx%d/mimetypes/application-x-yarb.png",
                                               tempDir().path(), size, size);
        wxImage image;
        ASSERT_TRUE(image.LoadFile(icon, wxBITMAP_TYPE_PNG));
        EXPECT_EQ(image.GetSize(), wxSize(size, size));
    }

    // With no mimeapps.list beforehand, the file holds just the default and the added association.
    // The default comes first, with a blank line between the two sections.
    EXPECT_EQ(read(L"config/mimeapps.list"),
              "[Default Applications]\napplication/x-yarb=yarb.desktop\n\n"
              "[Added Associations]\napplication/x-yarb=yarb.desktop;\n");
}

// An existing list keeps its section order and its other lines. The old yarb default is replaced
// in place, the added association goes at the end of its section, and Removed Associations is left
// as it is.
TEST_F(FileAssociationTest, KeepsTheOtherDefaultsOfTheUser)
{
    const std::string config = utf8(tempDir().file(L"config"));
    ScopedEnv d("XDG_DATA_HOME", utf8(tempDir().file(L"data")).c_str());
    ScopedEnv c("XDG_CONFIG_HOME", config.c_str());
    // The config folder must exist before the prepared list can be written into it.
    wxFileName::Mkdir(config);
    writeFileBytes(tempDir().file(L"config/mimeapps.list"),
                   "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                   "[Default Applications]\ntext/plain=gedit.desktop\napplication/x-yarb=old.desktop\n\n"
                   "[Removed Associations]\nimage/png=gimp.desktop;\n");
    associate();
    EXPECT_EQ(read(L"config/mimeapps.list"),
              "[Added Associations]\ntext/plain=gedit.desktop;\napplication/x-yarb=yarb.desktop;\n\n"
              "[Default Applications]\ntext/plain=gedit.desktop\napplication/x-yarb=yarb.desktop\n\n"
              "[Removed Associations]\nimage/png=gimp.desktop;\n");
}

// An unset data home and a relative config home both fall back to .local/share and .config under
// HOME, as the XDG base directory rules ask; the relative value is not used.
TEST_F(FileAssociationTest, DefaultsToTheFoldersUnderHome)
{
    ScopedEnv h("HOME", utf8(tempDir().file(L"home")).c_str());
    ScopedEnv d("XDG_DATA_HOME", nullptr);
    ScopedEnv c("XDG_CONFIG_HOME", "relative/ignored");
    associate();
    EXPECT_TRUE(wxFileName::FileExists(tempDir().file(L"home/.local/share/applications/yarb.desktop")));
    EXPECT_TRUE(wxFileName::FileExists(tempDir().file(L"home/.local/share/mime/packages/yarb.xml")));
    EXPECT_TRUE(wxFileName::FileExists(tempDir().file(L"home/.config/mimeapps.list")));
    EXPECT_EQ(log.messages().size(), 1u);
}

TEST_F(FileAssociationTest, AFailedWriteIsAnErrorNotASuccess)
{
    // The data folder is a file: nothing can be created below it.
    writeFileBytes(tempDir().file(L"data"), "not a folder");
    ScopedEnv d("XDG_DATA_HOME", utf8(tempDir().file(L"data")).c_str());
    ScopedEnv c("XDG_CONFIG_HOME", utf8(tempDir().file(L"config")).c_str());
    associate();
    EXPECT_TRUE(log.messages().empty());
    // There is one error only: the command stops at the first failed write, and the error names
    // the folder it could not create.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(tempDir().file(L"data/mime/packages")), std::wstring::npos) << utf8(log.errors()[0]);
    // After the failure mimeapps.list is not written, so the default is left unchanged.
    EXPECT_FALSE(wxFileName::FileExists(tempDir().file(L"config/mimeapps.list")));
}

// A desktop entry found under one of the XDG_DATA_DIRS, beside the program, marks it as installed.
// In that case only mimeapps.list is written and no per-user files.
TEST_F(FileAssociationTest, AnInstalledProgramOnlyBecomesTheDefault)
{
    // <prefix>/bin/yarb with its entry in <prefix>/share/applications.
    const wxString prefix = tempDir().file(L"prefix");
    wxFileName::Mkdir(prefix + "/bin", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(prefix + "/share/applications", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    writeFileBytes((prefix + "/bin/yarb").ToStdWstring(), "");
    writeFileBytes((prefix + "/share/applications/yarb.desktop").ToStdWstring(), "[Desktop Entry]\n");
    const wxString exe = prefix + "/bin/yarb";
    ScopedEnv d("XDG_DATA_HOME", utf8(tempDir().file(L"data")).c_str());
    ScopedEnv c("XDG_CONFIG_HOME", utf8(tempDir().file(L"config")).c_str());
    // A missing folder in the list, a trailing slash and a path through .. all still find the
    // entry under the prefix; /usr/share does not hold it.
    const struct {
        std::string dataDirs;
        bool installed;
    } cases[] = {
        {"/nowhere:" + utf8(prefix.ToStdWstring()) + "/share/", true},
        {utf8(prefix.ToStdWstring()) + "/bin/../share", true},
        {"/usr/share", false},  // not where the desktop looks: the program registers itself
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dataDirs);
        // Each case starts without the per-user files of the case before, so the existence checks
        // below see only this case's writes.
        if (wxFileName::DirExists(tempDir().file(L"data"))) wxFileName::Rmdir(tempDir().file(L"data"), wxPATH_RMDIR_RECURSIVE);
        if (wxFileName::FileExists(tempDir().file(L"config/mimeapps.list"))) wxRemoveFile(tempDir().file(L"config/mimeapps.list"));
        ScopedEnv dirs("XDG_DATA_DIRS", k.dataDirs.c_str());
        // installedEntry returns an empty result when no entry is found for the program.
        EXPECT_EQ(FileAssociation::installedEntry(exe).empty(), !k.installed);
        EXPECT_TRUE(FileAssociation::registerMapFiles(exe));
        // mimeapps.list is the same either way: the default is set whether or not the program is
        // installed.
        EXPECT_EQ(read(L"config/mimeapps.list"),
                  "[Default Applications]\napplication/x-yarb=yarb.desktop\n\n"
                  "[Added Associations]\napplication/x-yarb=yarb.desktop;\n");
        EXPECT_EQ(wxFileName::FileExists(tempDir().file(L"data/applications/yarb.desktop")), !k.installed);
        EXPECT_EQ(wxFileName::FileExists(tempDir().file(L"data/mime/packages/yarb.xml")), !k.installed);
        EXPECT_EQ(wxFileName::DirExists(tempDir().file(L"data/icons")), !k.installed);
    }
}

// The expected values are C++ literals. After the compiler's unescaping, a quote in the path
// becomes two backslashes followed by the quote, a $ or backtick also gets two backslashes, a
// backslash becomes four, and % is doubled. The desktop file's string escaping doubles every
// backslash on top of the Exec quoting, and %f stays as the field code.
TEST(FileAssociationExec, QuotesAndEscapesTheProgramPath)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/yarb", "\"/usr/bin/yarb\" %f"},
        {"/opt/my tools/yarb", "\"/opt/my tools/yarb\" %f"},
        {"/opt/a\"b/yarb", "\"/opt/a\\\\\"b/yarb\" %f"},
        {"/opt/$HOME`x`/yarb", "\"/opt/\\\\$HOME\\\\`x\\\\`/yarb\" %f"},
        {"/opt/back\\slash/yarb", "\"/opt/back\\\\\\\\slash/yarb\" %f"},
        {"/opt/100%/yarb", "\"/opt/100%%/yarb\" %f"},
    };
    // The path goes in as it is; desktopExec quotes it even when it holds no blank, as the first
    // case shows.
    for (const auto& c : cases) EXPECT_EQ(FileAssociation::desktopExec(c.path), c.exec) << c.path;
}
