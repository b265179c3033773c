#pragma once
// The real program started as a process on the test's display, seen and driven from outside
// with xdotool. Use it only in tests/gui/isolated/, where each test has a display of its own.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// Calls `done` every few milliseconds until it holds or the time runs out; returns `done()`.
bool waitFor(const std::function<bool()>& done, int timeoutMs);

// The ids of the shown (mapped) top-level windows of a process, by name; the names of all of
// them, a name as often as a window has it.
std::map<std::string, std::string> windowIds(pid_t pid);
std::vector<std::string> shownWindowNames(pid_t pid);

// Types keys (xdotool's names) into the focused window and gives the program a moment for them.
void key(const std::string& keys);
// Raises and focuses a window through the window manager.
void activate(const std::string& id);

constexpr const char* programTitle = "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)";
// The title of the editor window on a map of that name.
std::string editorTitle(const std::string& mapName);

class EditorProcess {
public:
    // Starts the program in `folder` on `map` (none when empty); its standard error goes to the
    // file `errors` when one is named.
    EditorProcess(const std::string& folder, const std::string& map, const std::string& errors = std::string());
    // Kills what still runs.
    ~EditorProcess() { kill(); }
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    bool started() const { return pid != 0; }
    // Waits until a window of that name shows; its id, or empty.
    std::string window(const std::string& name, int timeoutMs = 90000);
    bool shows(const std::string& name) { return windowIds(pid).count(name) != 0; }
    bool running();
    // Waits for the program to end by itself; its wait status, or -1 when it still runs.
    int waitForEnd(int timeoutMs);
    // As a crash or a power cut: nothing of the program's own runs.
    void kill();

    // Adds a layer from the properties window's Layers page, with the keys alone: every page
    // in turn with Down from the first title of the page list, back to "Layers" with Up, then
    // into the page to "Add" (list, Hide, Hide rest, Show all, Add).
    void addLayer();
    // Ctrl+S in the window of that title until the title loses its unsaved mark (or a
    // question comes up); whether it did.
    bool save(const std::string& title);

    pid_t pid = 0;
};
