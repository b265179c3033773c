#include "document/Document.h"

#include <wx/filename.h>

#include "history/UndoHistory.h"
#include "model/EditingState.h"
#include "model/YarbMap.h"

Document::Document()
{
    setDocumentChangeCallback([this](const DocumentChange& change) { notify(change); });
}

Document::~Document()
{
    setDocumentChangeCallback(nullptr);
}

YarbMap& Document::map() const
{
    return *editingState().document;
}

UndoHistory& Document::history() const
{
    return *editingState().history;
}

documentEdits::Target Document::editTarget()
{
    return editingState().editTarget();
}

Layer* Document::currentLayer() const
{
    return editingState().currentLayer;
}

void Document::setCurrentLayer(Layer* layer)
{
    editingState().currentLayer = layer;
}

SpriteType* Document::selectedSpriteType() const
{
    return editingState().selectedSpriteType;
}

void Document::setSelectedSpriteType(SpriteType* type)
{
    editingState().selectedSpriteType = type;
}

const std::wstring& Document::path() const
{
    return editingState().currentMapPath;
}

void Document::setPath(const std::wstring& path)
{
    editingState().currentMapPath = path;
}

const std::wstring& Document::baseDirectory() const
{
    return editingState().baseDirectory;
}

void Document::setBaseDirectory(const std::wstring& folder)
{
    editingState().baseDirectory = folder;
}

void Document::resetBaseDirectory()
{
    editingState().resetBaseDirectory();
}

std::wstring Document::mapFolder() const
{
    return editingState().mapFolder();
}

std::wstring Document::proposedFileName(const std::wstring& extension) const
{
    return editingState().proposedFileName(extension);
}

bool Document::isModified() const
{
    return editingState().isModified();
}

void Document::markModified()
{
    editingState().markModified();
}

void Document::markSaved()
{
    editingState().markSaved();
}

void Document::replace(std::unique_ptr<YarbMap> map, const std::wstring& path, const std::wstring& baseDirectory,
                       bool modified)
{
    DocumentChangeBatch batch;  // heard once
    EditingState& st = editingState();
    st.history->clear();  // before the layers its steps point to go
    st.selectedSpriteType = nullptr;
    st.currentLayer = nullptr;
    st.document = std::move(map);
    st.currentMapPath = path;
    if (!baseDirectory.empty())
        st.baseDirectory = baseDirectory;
    else
        st.resetBaseDirectory();
    if (modified)
        st.markModified();
    else
        st.markSaved();
    st.currentLayer = st.document->layerList.front();
    notifyDocumentChange(DocumentChange::document);
}

void Document::reset()
{
    resetEditingState();
}

void Document::close()
{
    EditingState& st = editingState();
    st.currentLayer = nullptr;
    st.selectedSpriteType = nullptr;
    st.document.reset();
    st.history.reset();
}

Document::Subscription Document::subscribe(Listeners::Listener listener)
{
    return listeners_.subscribe(std::move(listener));
}

void Document::notify(const DocumentChange& change)
{
    if (change.kinds != 0) listeners_.notify(change);
}

std::wstring baseDirectoryFor(const std::wstring& path)
{
    const std::wstring folder = directoryOf(path);
    return folder.empty() ? workingDirectory() : folder;
}
