/*
 * Makes the current user's desktop open .yarb files with this program. On Windows it writes the
 * file type's icon and open command under HKEY_CLASSES_ROOT. Elsewhere it follows the freedesktop
 * layout: unless an installed desktop entry is already found through the data directories, it
 * writes a MIME package, a desktop entry and icons into the data home. It then makes that entry
 * the default in mimeapps.list and, when files were written, runs the cache updaters found on
 * PATH. Registration stops at the first failure, which the failing helper reports.
 */
#include "ui/FileAssociation.h"

#include <wx/filename.h>
#include <wx/log.h>

#include "resources/Resources.h"

const char* const FileAssociation::mimeType = "application/x-yarb";

#ifdef __WXMSW__

#include <wx/msw/registry.h>

bool FileAssociation::registerMapFiles(const wxString& exePath)
{
    // The second icon of the executable is the map-file icon.
    wxRegKey icon(wxRegKey::HKCR, ".yarb\\DefaultIcon");
    icon.Create();
    // Index 1 selects the executable's second icon resource.
    icon.SetValue(wxEmptyString, wxString::Format("%s,1", exePath));
    wxRegKey command(wxRegKey::HKCR, ".yarb\\shell\\open\\command");
    command.Create();
    // The executable, quoted, then the opened file as %1, also quoted so that a path with spaces
    // arrives as one argument.
    command.SetValue(wxEmptyString, wxString::Format("\"%s\" \"%%1\"", exePath));
    return true;
}

#else

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "model/AutoPath.h"
#include "packaging/DesktopFiles.h"

namespace {

// Named after the MIME type with the slash replaced by a dash, which is how freedesktop icon
// themes look up MIME icons.
const char* const iconName = "application-x-yarb";

wxString envDir(const char* name, const char* fallbackUnderHome)
{
    const char* value = std::getenv(name);
    // The freedesktop rules ignore a relative value.
    if (value && value[0] == '/') return wxString::FromUTF8(value);
    const char* home = std::getenv("HOME");
    // An unset HOME gives a path directly under the root, such as /.config.
    return wxString::FromUTF8(home ? home : "") + "/" + fallbackUnderHome;
}

bool makeDir(const wxString& dir)
{
    if (wxFileName::DirExists(dir)) return true;
    int err = 0;
    {
        wxLogNull quiet;  // reported below, once, with the reason
        errno = 0;
        if (wxFileName::Mkdir(dir, 0755, wxPATH_MKDIR_FULL)) return true;
        // errno is read inside the block, before anything else can change it.
        err = errno;
    }
    wxLogError(_("Could not create the folder \"%s\": %s"), dir, wxSysErrorMsgStr(err));
    return false;
}

// Writes the whole file beside its target first, then renames it over, so a failure never
// leaves a half-written file.
bool writeFile(const wxString& path, const std::string& bytes)
{
    if (!makeDir(wxFileName(path).GetPath())) return false;
    // The temporary file sits in the same folder, so the rename stays on one file system and
    // replaces the target in one step.
    const wxString temp = path + ".tmp";
    const std::string tempFs = toFsPath(temp.ToStdWstring());
    std::FILE* f = std::fopen(tempFs.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Keeps the first failure's errno: from fopen or fwrite, and from fclose only when writing had
    // succeeded.
    int err = errno;
    if (f && std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tempFs.c_str(), toFsPath(path.ToStdWstring()).c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        // A temporary file is left behind to remove only when it was actually opened.
        if (f) std::remove(tempFs.c_str());
        wxLogError(_("Could not write \"%s\": %s"), path, wxSysErrorMsgStr(err));
    }
    return ok;
}

std::string utf8(const wxString& s)
{
    const wxScopedCharBuffer buf = s.utf8_str();
    return std::string(buf.data(), buf.length());
}

bool readFile(const wxString& path, wxString& text)
{
    text.clear();
    // A missing file counts as empty rather than as an error, so a first registration creates
    // mimeapps.list.
    if (!wxFileName::FileExists(path)) return true;
    wxFFile f(path, "rb");
    if (!f.IsOpened() || !f.ReadAll(&text, wxConvUTF8)) {
        wxLogError(_("Could not read \"%s\": %s"), path, wxSysErrorMsgStr(errno));
        return false;
    }
    return true;
}

bool writeIcon(const wxImage& image, const wxString& path)
{
    if (!makeDir(wxFileName(path).GetPath())) return false;
    wxLogNull quiet;  // the failure is reported below, with the file name
    if (image.SaveFile(path, wxBITMAP_TYPE_PNG)) return true;
    wxLogError(_("Could not write \"%s\": %s"), path, _("the image could not be saved"));
    return false;
}

// Runs a cache updater when it is installed; the association works without it.
void runIfPresent(const wxString& program, const wxString& arg)
{
    wxPathList paths;
    paths.AddEnvList("PATH");
    const wxString exe = paths.FindAbsoluteValidPath(program);
    if (exe.empty()) return;
    const wxScopedCharBuffer exeBuf = exe.utf8_str();
    const wxScopedCharBuffer argBuf = arg.utf8_str();
    const char* argv[] = {exeBuf.data(), argBuf.data(), nullptr};
    // An argument vector is used, so no shell parses the paths. The call is synchronous and
    // processes no events, so it waits until the cache is updated.
    wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS);
}

// The path with every symbolic link resolved, or the path itself when it does not exist.
wxString realPath(const wxString& path)
{
    // With a null buffer, realpath allocates the result, which is freed below.
    char* real = ::realpath(path.utf8_str(), nullptr);
    if (!real) return path;
    const wxString result = wxString::FromUTF8(real);
    std::free(real);
    return result;
}

}  // namespace

wxString FileAssociation::dataHome()
{
    return envDir("XDG_DATA_HOME", ".local/share");
}

wxString FileAssociation::configHome()
{
    return envDir("XDG_CONFIG_HOME", ".config");
}

wxArrayString FileAssociation::dataDirs()
{
    wxArrayString dirs;
    dirs.push_back(dataHome());
    const char* value = std::getenv("XDG_DATA_DIRS");
    // An empty XDG_DATA_DIRS counts as unset, and entries that are not absolute paths are dropped.
    const wxString list = value && value[0] ? wxString::FromUTF8(value) : wxString("/usr/local/share:/usr/share");
    for (const wxString& dir : wxSplit(list, ':', '\0'))
        if (dir.StartsWith("/")) dirs.push_back(dir);
    return dirs;
}

wxString FileAssociation::installedEntry(const wxString& exePath)
{
    const wxFileName exe(realPath(exePath));
    // The resolved executable must sit in a folder named bin, and the sibling share folder holds
    // the entry. Example: /usr/bin/yarb leads to /usr/share/applications/ plus the desktop file
    // name.
    if (exe.GetDirCount() < 1 || exe.GetDirs().Last() != "bin") return wxString();
    wxFileName share(exe.GetPath(), wxString());
    share.RemoveLastDir();
    share.AppendDir("share");
    const wxString shareDir = realPath(share.GetPath());
    const wxString entry = shareDir + "/applications/" + packaging::desktopFileName;
    if (!wxFileName::FileExists(entry)) return wxString();
    for (const wxString& dir : dataDirs())
        if (realPath(wxFileName(dir, wxString()).GetPath()) == shareDir) return entry;
    return wxString();
}

wxString FileAssociation::desktopEntry(const wxString& exePath)
{
    wxString entry = wxString::FromUTF8(packaging::desktopEntry);
    entry.Replace(packaging::execPlaceholder, desktopExec(exePath));
    return entry;
}

wxString FileAssociation::desktopExec(const wxString& exePath)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; then the string value itself
    // doubles every backslash, and % is doubled so it is no field code.
    wxString quoted;
    for (const wxUniChar c : exePath) {
        // Example: /opt/a$b becomes /opt/a\$b here and /opt/a\\$b after the doubling below.
        // Doubling first would leave the escape backslashes single.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted.Replace("\\", "\\\\");
    quoted.Replace("%", "%%");
    // %f passes one local file to the program.
    return "\"" + quoted + "\" %f";
}

wxString FileAssociation::setIniValue(const wxString& current, const wxString& section, const wxString& key,
                                      const wxString& value)
{
    wxArrayString lines = wxSplit(current, '\n', '\0');
    // Drops the empty last element a trailing newline leaves, since the output adds a newline
    // after every line anyway.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    const wxString header = "[" + section + "]";
    const wxString entry = key + "=" + value;
    int sectionStart = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Takes the first section whose trimmed line equals the header; later duplicates of that
        // section are left alone.
        if (lines[i].Strip(wxString::both) == header) {
            sectionStart = static_cast<int>(i);
            break;
        }
    }
    if (sectionStart < 0) {
        // A blank line separates the new section from any nonblank text before it.
        if (!lines.empty() && !lines.back().Strip(wxString::both).empty()) lines.push_back(wxString());
        lines.push_back(header);
        lines.push_back(entry);
    } else {
        size_t i = sectionStart + 1;
        size_t insertAt = i;
        bool replaced = false;
        // The section runs until the next line that starts with [ after leading spaces, or to the
        // end.
        for (; i < lines.size() && !lines[i].Strip(wxString::leading).StartsWith("["); ++i) {
            const wxString line = lines[i].Strip(wxString::both);
            // insertAt follows the last nonblank line, so a new entry goes before the blank lines
            // that precede the next section.
            if (!line.empty()) insertAt = i + 1;
            // Every line with this key is replaced. The = check stops a line without one from
            // matching on its whole text.
            if (line.BeforeFirst('=').Strip(wxString::both) == key && line.Contains("=")) {
                lines[i] = entry;
                replaced = true;
            }
        }
        if (!replaced) lines.insert(lines.begin() + insertAt, entry);
    }
    wxString out;
    for (const wxString& line : lines) out += line + "\n";
    return out;
}

bool FileAssociation::registerMapFiles(const wxString& exePath)
{
    // A line break would split the single-line Exec field of the desktop entry.
    if (exePath.empty() || exePath.Contains("\n") || exePath.Contains("\r")) {
        wxLogError(_("Could not associate the map files: the program's path \"%s\" cannot be used."), exePath);
        return false;
    }
    const wxString data = dataHome();
    const wxString config = configHome();
    // An installed program's entry is already on the desktop: a second one in the data home
    // would hide it.
    const bool installed = !installedEntry(exePath).empty();
    if (!installed) {
        if (!writeFile(data + "/mime/packages/" + packaging::mimeFileName, packaging::mimeTypes)) return false;
        if (!writeFile(data + "/applications/" + packaging::desktopFileName, utf8(desktopEntry(exePath))))
            return false;
        for (int size : iconSizes()) {
            const wxString dir = wxString::Format("%s/icons/hicolor/%dx%d/", data, size, size);
            if (!writeIcon(mapFileIcon(size), dir + "mimetypes/" + iconName + ".png")) return false;
            if (!writeIcon(appIcon(size), dir + "apps/yarb.png")) return false;
        }
    }

    const wxString listPath = config + "/mimeapps.list";
    wxString list;
    if (!readFile(listPath, list)) return false;
    // Default Applications takes a single entry, while Added Associations takes a list ended by a
    // semicolon.
    list = setIniValue(list, "Default Applications", mimeType, packaging::desktopFileName);
    list = setIniValue(list, "Added Associations", mimeType, wxString(packaging::desktopFileName) + ";");
    if (!writeFile(listPath, utf8(list))) return false;

    // Caches are refreshed only when files were written into the data home.
    if (!installed) {
        runIfPresent("update-mime-database", data + "/mime");
        runIfPresent("update-desktop-database", data + "/applications");
    }
    return true;
}

#endif
