#pragma once
#include <wx/string.h>

class wxConfigBase;

// The user's settings: one file, $XDG_CONFIG_HOME/yarb/yarb.conf (~/.config/yarb/yarb.conf when
// the variable is unset), read on first use and written as soon as a setting changes (the
// windows' places a moment after a window is moved, sized, shown or hidden), so a program that
// dies keeps them, and when the program ends. The toolkit's persistence support
// (wxPersistenceManager) keeps its values there too.
//
// Keys in use (add yours here):
//   /Persistent_Options/Window/<name>/x, y, w, h    a window's outer position and size
//   /Persistent_Options/Window/<name>/Maximized, Iconized, decor_l, decor_r, decor_t, decor_b
//       written and read by the toolkit's persistence support (decor_*: the window manager's
//       frame); <name> is "editor", "palette" or "properties"
//   /Persistent_Options/Window/<name>/Shown
//       1 when the palette or the properties window was shown when the places were last written, 0
//       when it was hidden
//   /View/ShowGrid                                  1 when View > Show grid is checked
//   /RecentMaps/file1 .. file8                      File > Recent maps, newest first (the
//       toolkit's file history)
//   /Tools/DebugConsole                             1 when Tools > Send diagnostics to the debug
//       console is checked
//   /Recovery/Snapshots                             0 turns recovery snapshots of unsaved work off
//       (default 1)
//   /Recovery/DelaySeconds                          how long after the last change a snapshot is
//       written (default 30, at least 1)
wxConfigBase& settings();
// Writes pending changes to the file now, making its folder when needed.
void flushSettings();
// Writes pending changes and lets go of the file; the next settings() reads it again.
void closeSettings();
// Recovery snapshots as the settings say.
struct SnapshotSettings {
    bool enabled = true;
    int delaySeconds = 30;
};
SnapshotSettings snapshotSettings(wxConfigBase& config);
// Where the settings file is.
wxString settingsFilePath();
// Where the editor's diagnostic log is: $XDG_STATE_HOME/yarb/log.txt (~/.local/state/yarb/log.txt
// when the variable is unset or not an absolute path).
wxString logFilePath();
