#pragma once
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/longlong.h>
#include <wx/timer.h>

class wxTopLevelWindow;

// Puts the editor, palette and properties windows in their places at start-up and keeps their
// places in the settings file. A window whose saved geometry lies on a screen goes back there;
// the others take the default arrangement (WindowLayout) in the work area, from their outer
// sizes. A window manager tells the size of a window's frame only once the window is shown,
// so the arrangement is made again when it does. The palette and the properties window, hidden
// and shown again (View menu, close box), come back where they were at their sizes. A window
// moved, sized, shown or hidden has its place written to the settings file a moment later, so
// that a program that dies keeps it.
class WindowPlacer : public wxEvtHandler {
public:
    enum Which { editor, palette, properties };

    // Names the windows "editor", "palette" and "properties": their keys in the settings.
    WindowPlacer(wxTopLevelWindow& editorWindow, wxTopLevelWindow& paletteWindow, wxTopLevelWindow& propertiesWindow);
    ~WindowPlacer() override;

    // Before the windows are shown: their minimum sizes, their saved geometry where it lies on
    // a screen, the default arrangement for the others.
    void placeBeforeShowing();
    // Whether the window is to be shown at start-up: the editor always, the others unless the
    // settings say they were hidden.
    bool shownAtStart(Which which) const;
    // Whether the window was put back where the settings said.
    bool restoredFromSettings(Which which) const { return slots_[which].restored; }
    // The default arrangement in `workArea` for every window that was not put back where it was.
    void arrange(const wxRect& workArea);
    // Writes each window's geometry and shown state to the settings.
    void save();

    // The work area of the screen the windows open on.
    static wxRect workArea();
    // Whether the window system lets a program move its windows (Wayland does not).
    static bool canMoveWindows();
    // The smallest client size that shows all of a window's controls.
    static wxSize minimumClientSize(const wxTopLevelWindow& window);

private:
    struct Slot {
        wxTopLevelWindow* window = nullptr;
        wxSize defaultSize;
        bool restored = false;    // put back where the settings say
        bool shown = true;        // at start-up
        wxRect target;            // where it was put, outer rectangle
        wxSize frameExtra;        // outer size minus client size, as last seen
        bool frameSeen = false;   // placed again since its frame size became known
        wxRect hiddenAt;          // outer rectangle when it was last hidden
        wxLongLong shownAgainAt;  // when it was last shown again (milliseconds), 0: never
        int comebacks = 0;        // corrections left after it was shown again
    };

    Slot& slotOf(const wxObject* window);
    void apply(Slot& slot, const wxRect& rect);
    wxSize outerMinimum(const Slot& slot) const;
    wxRect defaultPlace(Which which) const;
    void onSize(wxSizeEvent& event);
    void onEditorClose(wxCloseEvent& event);
    void onShow(wxShowEvent& event);
    // Puts a window shown again back where it was hidden, and keeps the properties window below
    // the palette in their column.
    void comeBack(Slot* slot);
    // Whether a window shown again is still being put back: for a moment after the show, while a
    // window manager may still place or size it as a new window. Later changes are the user's.
    static bool comingBack(const Slot& slot);
    void placeAgain(Slot* slot);
    // Writes the places a moment after the last change, once no window is coming back.
    void keepSoon();
    void onKeepTimer(wxTimerEvent& event);

    Slot slots_[3];
    wxTimer keep_;
    bool gone_ = false;  // the windows are being destroyed: nothing is written from then on
    wxRect workArea_;
    bool startedUp_ = false;  // every window shown at start-up was placed from its frame size
};
