/*
 * Loads a tileset strip and works out its tile size and count from the image, either alone or
 * within a document's image budget. The overload without a budget builds one over `converted`
 * only. The fields change only after every check has passed.
 */
#include "model/TileSet.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "model/DocumentBudget.h"

bool TileSet::loadFrom(const std::wstring& p, const ConvertedImages* converted, const std::wstring& base)
{
    DocumentBudget alone(converted);
    return loadFrom(p, alone, base);
}

bool TileSet::loadFrom(const std::wstring& p, DocumentBudget& budget, const std::wstring& base)
{
    Picture img;
    if (!budget.loadImage(p, img)) {
        // An image too large or of a format Yarb does not read is named as such.
        if (!budget.problem().empty()) wxLogError("%s", budget.problem());
        else wxLogError(_("Error loading tileset at path: %s"), p);
        return false;
    }
    const int w = img.width(), h = img.height();
    if (h < 1) {
        wxLogError(_("Error, image height/tile dimension is < 1 for tileset at path: %s"), p);
        return false;
    }
    // The width must be a whole number of tiles: 100 x 16 fails with 4 pixels over, while 96 x 16
    // gives 6 tiles of 16.
    if (w % h != 0) {
        wxLogError(_("Error, image's last tile is narrower than the image height/tile dimension (%d vs %d)\n"
                     "Tileset at path: %s"),
                   w % h, h, p);
        return false;
    }
    image = img;
    tileSize = static_cast<uint32_t>(h);
    tileCount = w / h;
    path.set(p, base);
    return true;
}
