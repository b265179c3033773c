#pragma once
// Fixture of the properties window tests: drives its controls the way the toolkit does when
// the user acts (the control's state changes, then its event is processed by the control).
#include <string>
#include <vector>

#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "persistence/XmlArchive.h"
#include "properties/CustomPage.h"
#include "properties/ImportExportPage.h"
#include "properties/LayerModificationsPage.h"
#include "properties/LayerOptionsPage.h"
#include "properties/LayerVisibilityPage.h"
#include "properties/LayersPage.h"
#include "properties/MapPage.h"
#include "properties/PropertiesFrame.h"
#include "properties/ScreenPage.h"
#include "properties/SpritesPage.h"
#include "support/TestFiles.h"

class PropertiesTest : public GuiTest {
protected:
    PropertiesFrame& frame() { return properties(); }
    // The window's pages, in the notebook's order.
    ScreenPage& screenTab() { return *frame().screenPage; }
    MapPage& mapTab() { return *frame().mapPage; }
    LayersPage& layersTab() { return *frame().layersPage; }
    LayerOptionsPage& optionsTab() { return *frame().layerOptionsPage; }
    LayerModificationsPage& modsTab() { return *frame().layerModificationsPage; }
    LayerVisibilityPage& visibilityTab() { return *frame().layerVisibilityPage; }
    ImportExportPage& exportTab() { return *frame().importExportPage; }
    SpritesPage& spritesTab() { return *frame().spritesPage; }
    CustomPage& customTab() { return *frame().customPage; }

    // Makes page `index` the selected notebook page (the page-changed event follows).
    void showPage(size_t index)
    {
        frame().notebook->SetSelection(index);
        processEvents();
    }

    // The windows follow the change once the event is handled, as between two events of a user.
    static void send(wxWindow* control, wxEvent& event)
    {
        event.SetId(control->GetId());
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
        wxTheApp->ProcessPendingEvents();
    }
    static void click(wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON);
        send(button, event);
    }
    static void toggle(wxToggleButton* button, bool on)
    {
        button->SetValue(on);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON);
        event.SetInt(on);
        send(button, event);
    }
    static void setSpin(wxSpinCtrl* spin, int value)
    {
        spin->SetValue(value);  // clamps as typing would
        wxSpinEvent event(wxEVT_SPINCTRL);
        event.SetPosition(spin->GetValue());
        send(spin, event);
    }
    static void choose(wxRadioButton* radio)
    {
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON);
        event.SetInt(1);
        send(radio, event);
    }
    static void check(wxCheckBox* box, bool on)
    {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX);
        event.SetInt(on);
        send(box, event);
    }
    static void scroll(wxSlider* slider, int value)
    {
        slider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value, wxHORIZONTAL);
        send(slider, event);
    }
    // Selects a row of the layer list as a click does (the list sends its selection event).
    void selectRow(long row)
    {
        layersTab().layerList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        processEvents();
    }

    std::vector<std::wstring> rowColumn(int column)
    {
        std::vector<std::wstring> texts;
        for (long row = 0; row < layersTab().layerList->GetItemCount(); ++row)
            texts.push_back(layersTab().layerList->GetItemText(row, column).ToStdWstring());
        return texts;
    }
    std::vector<std::wstring> rowNames() { return rowColumn(0); }
    std::vector<std::wstring> rowAttributes() { return rowColumn(1); }
    // The rows shown in bold.
    std::vector<long> boldRows()
    {
        std::vector<long> rows;
        for (long row = 0; row < layersTab().layerList->GetItemCount(); ++row)
            if (layersTab().layerList->GetItemFont(row).GetWeight() == wxFONTWEIGHT_BOLD) rows.push_back(row);
        return rows;
    }
    std::vector<long> selectedRows()
    {
        std::vector<long> rows;
        for (long row = 0; row < layersTab().layerList->GetItemCount(); ++row)
            if (layersTab().layerList->GetItemState(row, wxLIST_STATE_SELECTED)) rows.push_back(row);
        return rows;
    }

    // A tileset strip of `tiles` square tiles of `size` pixels in the test's folder.
    std::wstring tileset(const std::wstring& name, int size = 16, int tiles = 4)
    {
        const std::wstring path = dir.file(name);
        writeStripPng(path, size * tiles, size);
        return path;
    }
    // Appends a layer to the document, with a tileset when `tilesetPath` is given.
    Layer* addLayer(const std::wstring& name, uint32_t width = 10, uint32_t height = 5,
                    const std::wstring& tilesetPath = std::wstring())
    {
        auto& layers = doc().layerList.layers;
        layers.push_back(std::make_unique<Layer>(width, height));
        Layer* layer = layers.back().get();
        layer->rename(name);
        if (!tilesetPath.empty()) {
            EXPECT_TRUE(layer->tileset.loadFrom(tilesetPath));
        }
        doc().layerList.updateBounds();
        return layer;
    }
    // Makes `layer` current and fills the window from the document, as loading a map does.
    void refreshWith(Layer* layer)
    {
        document().setCurrentLayer(layer);
        frame().refreshAll();
        processEvents();
    }
    // The question the last Yes/No box asked.
    wxString lastQuestion()
    {
        return prompter().yesNoQuestions.empty() ? wxString() : prompter().yesNoQuestions.back().message;
    }

    // The document as a map file holds it.
    std::string savedMap()
    {
        const std::wstring path = dir.file(L"saved" + std::to_wstring(++saves_) + L".yarb");
        EXPECT_TRUE(xmlarchive::serialization::saveXML("YarbMap", path, doc()));
        return readFileBytes(path);
    }
    // Edit › Undo or Redo as the menu runs them, then the windows' refresh.
    void undo()
    {
        sendMenu(editor(), EditorFrame::ID_UNDO);
        processEvents();
    }
    void redo()
    {
        sendMenu(editor(), EditorFrame::ID_REDO);
        processEvents();
    }

    TempDir dir;

private:
    int saves_ = 0;
};
