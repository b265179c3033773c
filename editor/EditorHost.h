#pragma once
#include <wx/string.h>

#include "document/MapKind.h"

class RecoveryKeeper;
namespace recovery {
struct Entry;
}

// What the editor window asks of the program around it (the application object).
class EditorHost {
public:
    virtual ~EditorHost() = default;
    // Reads the file at `path` as a map of that kind into a new document that replaces the open
    // one; false, with the open map left as it was, when it could not be read.
    virtual bool openFile(const wxString& path, MapKind kind) = 0;
    // Replaces the document by a new default one.
    virtual void newMap() = 0;
    // Diagnostics go to the log file and, when `on`, to the debug console as well.
    virtual void useDebugConsole(bool on) = 0;
    // What keeps the document's unsaved work for recovery; null when nothing does.
    virtual RecoveryKeeper* recoveryKeeper() { return nullptr; }
    // Reads a recovered snapshot into a new document that replaces the open one: the map with
    // its path, changed; false, with the open map left as it was, when it could not be read.
    virtual bool openRecovered(const recovery::Entry&) { return false; }
};
