#include "app/WindowPlacer.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/persist.h>
#include <wx/persist/toplevel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/WindowLayout.h"
#include "ui/Settings.h"

namespace {

// The toolkit's persistence support keeps a window's outer rectangle under these names.
const char* const rectKeys[] = {"x", "y", "w", "h"};
const char* const shownKey = "Shown";

bool onAScreen(const wxRect& rect)
{
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        if (wxDisplay(i).GetGeometry().Contains(rect)) return true;
    return false;
}

wxSize frameExtra(const wxTopLevelWindow& window)
{
    return window.GetSize() - window.GetClientSize();
}

// Shown for the first time under a window manager, a GTK window waits for the size of its frame
// and is meanwhile laid out at 2 x 1 pixels, which makes GTK complain about every control that
// gets less than its minimum size. A client size set last does not wait: the window keeps it and
// grows by its frame when the frame is known.
void keepClientSizeOnFirstShow(wxTopLevelWindow& window)
{
    if (!window.IsShown()) window.SetClientSize(window.GetClientSize());
}

}  // namespace

WindowPlacer::WindowPlacer(wxTopLevelWindow& editorWindow, wxTopLevelWindow& paletteWindow,
                           wxTopLevelWindow& propertiesWindow)
{
    // The default sizes are the smallest each window opens with.
    const struct {
        wxTopLevelWindow* window;
        const char* name;
        wxSize size;
    } windows[] = {{&editorWindow, "editor", wxSize(700, 560)},
                   {&paletteWindow, "palette", wxSize(400, 120)},
                   {&propertiesWindow, "properties", wxSize(400, 440)}};
    for (int i = 0; i < 3; ++i) {
        slots_[i].window = windows[i].window;
        slots_[i].defaultSize = windows[i].size;
        slots_[i].window->SetName(windows[i].name);
    }
    // Saved before the editor window's own close handler, which may take the others down.
    editorWindow.Bind(wxEVT_CLOSE_WINDOW, &WindowPlacer::onEditorClose, this);
}

WindowPlacer::~WindowPlacer() = default;

wxRect WindowPlacer::workArea()
{
    return wxDisplay().GetClientArea();
}

bool WindowPlacer::canMoveWindows()
{
    return wxGetDisplayInfo().type != wxDisplayWayland;
}

wxSize WindowPlacer::minimumClientSize(const wxTopLevelWindow& window)
{
    return window.GetSizer() ? window.GetSizer()->GetMinSize() : wxSize(0, 0);
}

bool WindowPlacer::shownAtStart(Which which) const
{
    return slots_[which].shown;
}

WindowPlacer::Slot& WindowPlacer::slotOf(const wxObject* window)
{
    for (Slot& slot : slots_)
        if (slot.window == window) return slot;
    return slots_[editor];
}

void WindowPlacer::placeBeforeShowing()
{
    settings();  // the persistence support reads the settings file
    wxPersistenceManager& manager = wxPersistenceManager::Get();
    for (Slot& slot : slots_) {
        slot.window->SetMinClientSize(minimumClientSize(*slot.window));
        wxPersistentObject* saved = manager.Register(slot.window);
        if (!saved) continue;
        wxRect rect;
        int* fields[] = {&rect.x, &rect.y, &rect.width, &rect.height};
        bool complete = true;
        for (int i = 0; i < 4; ++i) complete = complete && manager.RestoreValue(*saved, rectKeys[i], fields[i]);
        // Geometry saved on a screen that is gone, or with other screen sizes, is forgotten.
        if (complete && onAScreen(rect) && manager.Restore(slot.window)) {
            slot.restored = true;
            slot.target = rect;
            keepClientSizeOnFirstShow(*slot.window);
        }
        bool shown = true;
        if (&slot != &slots_[editor] && manager.RestoreValue(*saved, shownKey, &shown)) slot.shown = shown;
    }
    arrange(workArea());
    keep_.SetOwner(this);
    Bind(wxEVT_TIMER, &WindowPlacer::onKeepTimer, this);
    for (Slot& slot : slots_) {
        slot.frameExtra = frameExtra(*slot.window);
        slot.window->Bind(wxEVT_SIZE, &WindowPlacer::onSize, this);
        slot.window->Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
            event.Skip();
            keepSoon();
            Slot* moved = &slotOf(event.GetEventObject());
            if (comingBack(*moved)) CallAfter([this, moved] { comeBack(moved); });
        });
        // The companions are destroyed with the editor window; whichever goes first ends the keeping.
        slot.window->Bind(wxEVT_DESTROY, [this, window = slot.window](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() != window) return;
            gone_ = true;
            keep_.Stop();
        });
        if (&slot != &slots_[editor]) slot.window->Bind(wxEVT_SHOW, &WindowPlacer::onShow, this);
    }
}

void WindowPlacer::keepSoon()
{
    if (!gone_) keep_.StartOnce(500);
}

void WindowPlacer::onKeepTimer(wxTimerEvent&)
{
    // A window being put back is not yet where it stays.
    for (const Slot& slot : slots_)
        if (comingBack(slot)) {
            keepSoon();
            return;
        }
    save();
    flushSettings();
}

void WindowPlacer::onShow(wxShowEvent& event)
{
    event.Skip();
    keepSoon();
    Slot& slot = slotOf(event.GetEventObject());
    if (!event.IsShown()) {
        slot.hiddenAt = slot.window->GetRect();
        return;
    }
    if (slot.hiddenAt.IsEmpty()) return;  // shown for the first time
    // A window manager may place a window shown again anew, and its frame arrives later.
    slot.shownAgainAt = wxGetLocalTimeMillis();
    slot.comebacks = 3;
    apply(slot, slot.hiddenAt);
    Slot* shown = &slot;
    CallAfter([this, shown] { comeBack(shown); });
}

bool WindowPlacer::comingBack(const Slot& slot)
{
    const int moment = 1500;  // milliseconds
    return slot.window->IsShown() && slot.comebacks > 0 && slot.shownAgainAt != 0 &&
           wxGetLocalTimeMillis() - slot.shownAgainAt < moment;
}

void WindowPlacer::comeBack(Slot* slot)
{
    if (!comingBack(*slot)) return;
    if (slot->window->GetRect() != slot->hiddenAt) {
        --slot->comebacks;
        apply(*slot, slot->hiddenAt);
    }
    // A palette grown for its tiles pushes the properties window down rather than lying over it.
    wxTopLevelWindow& top = *slots_[palette].window;
    wxTopLevelWindow& below = *slots_[properties].window;
    if (!top.IsShown() || !below.IsShown()) return;
    const wxRect p = top.GetRect(), q = below.GetRect();
    if (p.x != q.x || !p.Intersects(q) || p.y > q.y) return;
    const int bottom = q.GetBottom();
    const int height = std::max(bottom - p.GetBottom(), outerMinimum(slots_[properties]).y);
    apply(slots_[properties], wxRect(q.x, p.GetBottom() + 1, q.width, height));
}

wxSize WindowPlacer::outerMinimum(const Slot& slot) const
{
    wxSize size = minimumClientSize(*slot.window) + frameExtra(*slot.window);
    size.IncTo(slot.defaultSize);
    return size;
}

wxRect WindowPlacer::defaultPlace(Which which) const
{
    const wxTopLevelWindow& propertiesWindow = *slots_[properties].window;
    const WindowLayout layout = WindowLayout::arrange(
        workArea_, outerMinimum(slots_[editor]), outerMinimum(slots_[palette]), outerMinimum(slots_[properties]),
        minimumClientSize(propertiesWindow).y + frameExtra(propertiesWindow).y);
    return which == editor ? layout.editor : which == palette ? layout.palette : layout.properties;
}

void WindowPlacer::arrange(const wxRect& area)
{
    workArea_ = area;
    wxRect rects[3];
    for (int i = 0; i < 3; ++i) rects[i] = defaultPlace(Which(i));  // all from the sizes before any moves
    for (int i = 0; i < 3; ++i)
        if (!slots_[i].restored) apply(slots_[i], rects[i]);
}

void WindowPlacer::apply(Slot& slot, const wxRect& rect)
{
    slot.target = rect;
    if (slot.window->IsMaximized() || slot.window->IsIconized()) return;
    if (canMoveWindows())
        slot.window->SetSize(rect, wxSIZE_ALLOW_MINUS_ONE);
    else
        slot.window->SetSize(rect.GetSize());
    keepClientSizeOnFirstShow(*slot.window);
}

void WindowPlacer::onSize(wxSizeEvent& event)
{
    event.Skip();
    keepSoon();
    Slot& slot = slotOf(event.GetEventObject());
    const wxSize extra = frameExtra(*slot.window);
    const bool frameChanged = extra != slot.frameExtra;
    slot.frameExtra = extra;
    // A window shown again goes back where it was, whatever a window manager makes of it.
    if (comingBack(slot)) {
        Slot* shown = &slot;
        CallAfter([this, shown] { comeBack(shown); });
        return;
    }
    // The first change after the window is shown is its frame arriving; later ones (maximizing,
    // say) are left alone.
    if (!frameChanged || slot.frameSeen || !slot.window->IsShown()) return;
    slot.frameSeen = true;
    Slot* changed = &slot;
    CallAfter([this, changed] { placeAgain(changed); });
}

void WindowPlacer::placeAgain(Slot* slot)
{
    // The minimum size the window manager enforces counts the frame too.
    slot->window->SetMinClientSize(minimumClientSize(*slot->window));
    if (slot->restored) {
        apply(*slot, slot->target);
        return;
    }
    // Until every window shown at start-up knows its frame, all of them follow the arrangement;
    // a window shown later only takes its own place.
    if (slot->shown && !startedUp_) {
        arrange(workArea_);
        startedUp_ = true;
        for (const Slot& other : slots_)
            if (other.shown && !other.frameSeen) startedUp_ = false;
        return;
    }
    apply(*slot, defaultPlace(Which(slot - slots_)));
}

void WindowPlacer::onEditorClose(wxCloseEvent& event)
{
    save();
    event.Skip();
}

void WindowPlacer::save()
{
    settings();
    wxPersistenceManager& manager = wxPersistenceManager::Get();
    for (Slot& slot : slots_) {
        const wxPersistentObject* saved = manager.Find(slot.window);
        if (!saved) continue;
        manager.Save(slot.window);
        if (&slot != &slots_[editor]) manager.SaveValue(*saved, shownKey, slot.window->IsShown());
    }
}
