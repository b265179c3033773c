#pragma once
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>

// Layout of the properties window: builds the controls and connects every event to a virtual
// handler whose base version lets the event go on.
class PropertiesFrameGui : public wxFrame {
public:
    // Identifiers of the notebook pages that can be refreshed.
    enum {
        ID_PAGE_SCREEN = 1000,
        ID_PAGE_MAP = 1001,
        ID_PAGE_LAYERS = 1002,
        ID_PAGE_LAYER_OPTIONS = 1003,
        ID_PAGE_IMPORT_EXPORT = 1004,
        ID_PAGE_SPRITES = 1005,
        ID_PAGE_CUSTOM = 1006,
    };

    PropertiesFrameGui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Properties"),
                       const wxPoint& pos = wxPoint(360, 170), const wxSize& size = wxSize(393, 466),
                       long style = wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT |
                                    wxTAB_TRAVERSAL);

    wxNotebook* notebook;
    wxPanel* pageScreen;
    wxPanel* pageMap;
    wxPanel* pageLayers;
    wxPanel* pageLayerOptions;
    wxPanel* pageLayerModifications;
    wxPanel* pageLayerVisibility;
    wxPanel* pageImportExport;
    wxPanel* pageSprites;
    wxPanel* pageCustom;

protected:
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnPageChanged(wxBookCtrlEvent& event) { event.Skip(); }
};
