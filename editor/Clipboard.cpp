#include "editor/Clipboard.h"

#include <optional>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "model/DocumentBudget.h"
#include "model/TileNumbers.h"

namespace canvasClipboard {

namespace {

// Opens the clipboard for as long as it lives.
class OpenClipboard {
public:
    explicit OpenClipboard(wxClipboard& board) : board_(board), open_(board.Open()) {}
    ~OpenClipboard()
    {
        if (open_) board_.Close();
    }
    bool isOpen() const { return open_; }

private:
    wxClipboard& board_;
    bool open_;
};

// Hands `data` to the open clipboard; the content outlives the program where a clipboard manager runs.
bool put(wxClipboard& clip, wxDataObject* data)
{
    if (!clip.SetData(data)) {
        wxLogError(_("Error trying to save data to the clipboard"));
        return false;
    }
    clip.Flush();
    return true;
}

void readError()
{
    wxLogError(_("Error trying to read data from the clipboard"));
}

// A block in the program's format; false when it may not be pasted (reported).
bool readTiles(wxClipboard& clip, DocumentBudget& budget, int32_t tileCount, TileBlock& block)
{
    wxCustomDataObject data{wxDataFormat(clipboardData::tilesFormat)};
    if (!clip.GetData(data)) {
        readError();
        return false;
    }
    if (!clipboardData::decodeTiles(data.GetData(), data.GetSize(), block, &budget)) {
        if (!budget.problem().empty()) wxLogWarning("%s", budget.problem());
        else wxLogError(_("The tiles on the clipboard are damaged or come from another version of Yarb."));
        return false;
    }
    // A block of a layer with a longer strip holds tiles this one does not have.
    if (const std::optional<TileOutside> outside = firstTileOutside(block.cells, block.width, tileCount)) {
        wxLogWarning("%s", tileOutsideMessage(*outside, tileCount));
        return false;
    }
    return true;
}

// A block from text; a bad value is reported as the CSV import reports it.
bool readText(wxClipboard& clip, DocumentBudget& budget, int32_t tileCount, TileBlock& block)
{
    wxTextDataObject text;
    if (!clip.GetData(text)) {
        readError();
        return false;
    }
    return clipboardData::tilesFromText(text.GetText().utf8_string(), block, &budget, tileCount);
}

}  // namespace

bool writeTiles(wxClipboard& clip, const TileBlock& block)
{
    OpenClipboard open(clip);
    if (!open.isOpen()) {
        wxLogError(_("Error trying to save data to the clipboard"));
        return false;
    }
    // The program's own format first, with every field of every cell; plain CSV text for the rest.
    auto* both = new wxDataObjectComposite();
    auto* tiles = new wxCustomDataObject(wxDataFormat(clipboardData::tilesFormat));
    const std::string bytes = clipboardData::encodeTiles(block);
    tiles->SetData(bytes.size(), bytes.data());
    both->Add(tiles, true);
    both->Add(new wxTextDataObject(wxString::FromUTF8(clipboardData::tilesAsText(block))));
    return put(clip, both);
}

bool writeSprites(wxClipboard& clip, const std::vector<clipboardData::SpriteCopy>& copies)
{
    OpenClipboard open(clip);
    if (!open.isOpen()) {
        wxLogError(_("Error trying to save data to the clipboard"));
        return false;
    }
    auto* data = new wxCustomDataObject(wxDataFormat(clipboardData::spritesFormat));
    const std::string bytes = clipboardData::encodeSprites(copies);
    data->SetData(bytes.size(), bytes.data());
    return put(clip, data);
}

Content read(wxClipboard& clip, DocumentBudget& budget, int32_t tileCount)
{
    Content content;
    OpenClipboard open(clip);
    if (!open.isOpen()) {
        readError();
        return content;
    }
    const wxDataFormat spritesFormat(clipboardData::spritesFormat), tilesFormat(clipboardData::tilesFormat);
    if (clip.IsSupported(spritesFormat)) {
        wxCustomDataObject data(spritesFormat);
        if (!clip.GetData(data)) {
            readError();
            return content;
        }
        content.spriteBytes.assign(static_cast<const char*>(data.GetData()), data.GetSize());
        content.kind = Content::sprites;
        return content;
    }
    bool read = false;
    if (clip.IsSupported(tilesFormat))
        read = readTiles(clip, budget, tileCount, content.block);
    else if (clip.IsSupported(wxDF_UNICODETEXT) || clip.IsSupported(wxDF_TEXT))
        read = readText(clip, budget, tileCount, content.block);
    else
        wxLogWarning(_("The clipboard holds no tiles to paste."));
    if (read) content.kind = Content::tiles;
    return content;
}

}  // namespace canvasClipboard
