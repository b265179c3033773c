#include "document/Document.h"

#include <wx/filename.h>

#include "history/UndoHistory.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"

Document::Document()
{
    reset();
}

Document::~Document()
{
    close();
}

void Document::attachMap()
{
    map_->changes.setListener([this](const DocumentChange& change) { notify(change); });
    history_->announceTo(&map_->changes);
}

YarbMap& Document::map() const
{
    return *map_;
}

UndoHistory& Document::history() const
{
    return *history_;
}

documentEdits::Target Document::editTarget()
{
    return {*map_, *history_, choices_};
}

Layer* Document::currentLayer() const
{
    return choices_.currentLayer;
}

void Document::setCurrentLayer(Layer* layer)
{
    choices_.currentLayer = layer;
}

SpriteType* Document::selectedSpriteType() const
{
    return choices_.selectedSpriteType;
}

void Document::setSelectedSpriteType(SpriteType* type)
{
    choices_.selectedSpriteType = type;
}

const std::wstring& Document::path() const
{
    return path_;
}

void Document::setPath(const std::wstring& path)
{
    path_ = path;
}

const std::wstring& Document::baseDirectory() const
{
    return baseDirectory_;
}

void Document::setBaseDirectory(const std::wstring& folder)
{
    baseDirectory_ = folder;
}

void Document::resetBaseDirectory()
{
    baseDirectory_ = path_.empty() ? workingDirectory() : baseDirectoryFor(path_);
}

std::wstring Document::mapFolder() const
{
    const std::wstring dir = path_.empty() ? std::wstring() : directoryOf(path_);
    return dir.empty() ? baseDirectory_ : dir;
}

std::wstring Document::proposedFileName(const std::wstring& extension) const
{
    wxString name;
    if (!path_.empty()) {
        name = wxFileName(path_).GetFullName();
        // level.yarb and its backup level.yarb.bak are both "level".
        if (name.Lower().EndsWith(".bak")) name.RemoveLast(4);
        if (name.Lower().EndsWith(".yarb")) name.RemoveLast(5);
    } else if (map_) {
        name = map_->map.name;
        name.Replace("/", "_");
    }
    name.Trim().Trim(false);
    if (name.empty()) return std::wstring();
    return (name + "." + extension).ToStdWstring();
}

bool Document::isModified() const
{
    return !history_ || !history_->isClean();
}

void Document::markModified()
{
    if (history_) history_->forgetClean();
}

void Document::markSaved()
{
    if (history_) history_->markClean();
}

void Document::replace(std::unique_ptr<YarbMap> map, const std::wstring& path, const std::wstring& baseDirectory,
                       bool modified)
{
    // The history's emptying and the new map are heard once, from the new map.
    history_->announceTo(nullptr);
    history_->clear();  // before the layers its steps point to go
    choices_ = DocumentChoices();
    map_ = std::move(map);
    attachMap();
    path_ = path;
    if (!baseDirectory.empty())
        baseDirectory_ = baseDirectory;
    else
        resetBaseDirectory();
    if (modified)
        markModified();
    else
        markSaved();
    choices_.currentLayer = map_->layerList.front();
    map_->changes.notify(DocumentChange::document | DocumentChange::history);
}

void Document::reset()
{
    history_ = std::make_unique<UndoHistory>();  // before the layers its steps point to go
    choices_ = DocumentChoices();
    map_ = std::make_unique<YarbMap>();
    attachMap();
    path_.clear();
    baseDirectory_ = workingDirectory();
}

void Document::close()
{
    choices_ = DocumentChoices();
    history_.reset();
    map_.reset();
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
