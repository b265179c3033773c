/*
 * Holds the one editing state that every window shares, made on first use by editingState(), and
 * works out from it the folders and file names that file dialogs propose. Whether the document is
 * modified is read from, and recorded in, the undo history's clean mark, so undo and redo back to
 * the saved step make it unchanged again. resetEditingState puts every field back for a fresh,
 * default document.
 */
#include "model/EditingState.h"

#include <chrono>

#include <wx/filename.h>

EditingState& editingState()
{
    static EditingState state;
    return state;
}

void EditingState::resetBaseDirectory()
{
    // A path with no folder part gives an empty directory, which falls back to the working
    // directory just as a map without a file does.
    const std::wstring dir = currentMapPath.empty() ? std::wstring() : directoryOf(currentMapPath);
    baseDirectory = dir.empty() ? workingDirectory() : dir;
}

std::wstring EditingState::mapFolder() const
{
    const std::wstring dir = currentMapPath.empty() ? std::wstring() : directoryOf(currentMapPath);
    return dir.empty() ? baseDirectory : dir;
}

std::wstring EditingState::proposedFileName(const std::wstring& extension) const
{
    wxString name;
    if (!currentMapPath.empty()) {
        name = wxFileName(currentMapPath).GetFullName();
        // level.yarb and its backup level.yarb.bak are both "level".
        if (name.Lower().EndsWith(".bak")) name.RemoveLast(4);
        if (name.Lower().EndsWith(".yarb")) name.RemoveLast(5);
    } else if (document) {
        name = document->map.name;
        name.Replace("/", "_");
    }
    // For a map file "level.yarb.bak" and extension "tmx" this gives "level.tmx"; a name of
    // nothing but spaces gives an empty string, so the dialog proposes no name.
    name.Trim().Trim(false);
    if (name.empty()) return std::wstring();
    return (name + "." + extension).ToStdWstring();
}

bool EditingState::isModified() const
{
    // With no history at all, the document counts as modified.
    return !history || !history->isClean();
}

void EditingState::markModified()
{
    if (history) history->forgetClean();
}

void EditingState::markSaved()
{
    if (history) history->markClean();
}

void resetEditingState()
{
    EditingState& st = editingState();
    st.history = std::make_unique<UndoHistory>();  // before the layers its actions point to go
    st.currentLayer = nullptr;
    st.selectedSpriteType = nullptr;
    st.document = std::make_unique<YarbMap>();
    st.currentMapPath.clear();
    st.baseDirectory = workingDirectory();
    st.tool = EditingState::toolPencil;
    st.tileMode = EditingState::tilesSimple;
    st.random.seed(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    st.defaultSpriteProperties.clear();
    st.editorZoom = 1.0f;
    st.paletteZoom = 1.0f;
    st.flixelPackage = L"com.adamatomic.flixel";
}
