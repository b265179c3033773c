/*
 * Keeps one wxFileConfig, created on first call to settings() and installed as the toolkit's
 * global config, so the program's own keys and the persistence support share one file;
 * flushSettings writes it out, and closeSettings also uninstalls and deletes it so the next
 * settings() reads the file again.
 */
#include "ui/Settings.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

wxFileConfig* current = nullptr;

}  // namespace

wxString settingsFilePath()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    // The XDG layout makes GetUserConfigDir return XDG_CONFIG_HOME, or ~/.config when that is
    // unset, instead of the home folder itself.
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxFileName file(paths.GetUserConfigDir(), "yarb.conf");
    file.AppendDir("yarb");
    return file.GetFullPath();
}

wxString logFilePath()
{
    wxString state;
    wxGetEnv("XDG_STATE_HOME", &state);
    // An empty or relative XDG_STATE_HOME is ignored; "state" gives ~/.local/state/yarb/log.txt.
    wxFileName file(state.StartsWith("/") ? state : wxFileName::GetHomeDir() + "/.local/state", "log.txt");
    file.AppendDir("yarb");
    return file.GetFullPath();
}

wxConfigBase& settings()
{
    if (!current) {
        // Nothing may make the toolkit's own default file (in the home folder, named after the
        // executable) behind our back.
        wxConfigBase::DontCreateOnDemand();
        current = new wxFileConfig("yarb", wxEmptyString, settingsFilePath(), wxEmptyString,
                                   wxCONFIG_USE_LOCAL_FILE);
        // Set returns the config it replaces, which is deleted here.
        delete wxConfigBase::Set(current);  // the persistence support reads the global one
    }
    return *current;
}

SnapshotSettings snapshotSettings(wxConfigBase& config)
{
    SnapshotSettings s;
    s.enabled = config.ReadBool("/Recovery/Snapshots", s.enabled);
    const long delay = config.ReadLong("/Recovery/DelaySeconds", s.delaySeconds);
    // Clamped to 1..3600, so 0 becomes 1 and 7200 becomes 3600.
    s.delaySeconds = delay < 1 ? 1 : delay > 3600 ? 3600 : static_cast<int>(delay);
    return s;
}

void flushSettings()
{
    if (!current) return;
    const wxFileName file(settingsFilePath());
    // The folder is made first so the flush has somewhere to write the file.
    if (!file.DirExists()) wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    current->Flush();
}

void closeSettings()
{
    if (!current) return;
    flushSettings();
    // The global config is cleared only while it is still this one, so a config installed by
    // others is left alone.
    if (wxConfigBase::Get(false) == current) wxConfigBase::Set(nullptr);
    {
        wxLogNull quiet;  // a failed write was reported by the flush above
        delete current;
    }
    current = nullptr;
}
