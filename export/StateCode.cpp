// Glue code for the game's FlxState: creates the map and adds its layers and sprites.
#include "export/As3Export.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "export/ExportNames.h"
#include "model/SpriteType.h"
#include "model/YarbMap.h"

// Returns tab-indented ActionScript to paste into a FlxState. It returns an empty string when
// there are no layers or when checkExportNames returns false.
std::wstring generateLayerCode(const YarbMap& doc)
{
    const LayerList& layerList = doc.layerList;
    const ImportExport& importExport = doc.importExport;
    if (layerList.layers.empty()) {
        wxLogWarning(_("There are no layers to generate code from."));
        return std::wstring();
    }
    if (!checkExportNames(doc, ExportUse::stateCode)) return std::wstring();
    const std::wstring& M = doc.map.identifierName;
    std::wstring t;
    t += L"\t\t//PUT THE FOLLOWING INSIDE YOUR DERIVED FlxState CLASS (i.e. under 'class MyState { ...')\n";
    // The map field's type is the configured base class when useBaseClass is set, otherwise "Map"
    // plus the map's identifier name, so "Level1" gives MapLevel1.
    if (importExport.useBaseClass) t += L"\t\tprivate var _map:" + importExport.baseClassName + L";\n";
    else t += L"\t\tprivate var _map:Map" + M + L";\n";
    t += L"\n";
    t += L"\t\tprotected function onAddSpriteCallback(obj:FlxSprite):void\n";
    t += L"\t\t{\n";
    t += L"\t\t\t/*\n";
    bool first = true;
    // The if/else-if chain over the sprite types is written inside a block comment, with empty
    // bodies for the user to fill; with no sprite types, only the comment markers appear.
    for (const SpriteType& type : doc.spriteTypeList.types) {
        t += first ? L"\t\t\tif(obj is " : L"\t\t\telse if(obj is ";
        t += type.name + L") {\n";
        t += L"\t\t\t}\n";
        first = false;
    }
    t += L"\t\t\t*/\n";
    t += L"\t\t}\n";
    t += L"\n";
    t += L"\t\t\t//IF IN DOUBT PUT THE FOLLOWING INSIDE YOUR DERIVED FlxState CLASS' CONSTRUCTOR (i.e. inside function "
         L"MyState()...)\n";
    t += L"\t\t\t//Create the map\n";
    t += L"\t\t\t_map = new Map" + M + L";\n";
    t += L"\t\t\t//Add the background (a bit hacky but works)\n";
    t += L"\t\t\tvar bgColorSprite:FlxSprite = new FlxSprite(null, 0, 0, false, false, FlxG.width, FlxG.height, "
         L"_map.bgColor);\n";
    // Scroll factors of 0 keep the background fixed on screen while the camera moves.
    t += L"\t\t\tbgColorSprite.scrollFactor.x = 0;\n";
    t += L"\t\t\tbgColorSprite.scrollFactor.y = 0;\n";
    t += L"\t\t\tFlxG.state.add(bgColorSprite);\n";
    t += L"\n";
    t += L"\t\t\t//Add the layers to current the FlxState\n";
    // Bottom layer first, so the top layer is drawn last, in front.
    for (auto it = layerList.layers.rbegin(); it != layerList.layers.rend(); ++it) {
        const std::wstring& N = (*it)->identifierName;
        t += L"\t\t\tFlxG.state.add(_map.layer" + N + L");\n";
        // Each layer's add is followed at once by its addSpritesToLayer call, which passes the
        // callback defined above.
        t += L"\t\t\t_map.addSpritesToLayer" + N + L"(onAddSpriteCallback);\n";
    }
    t += L"\n";
    t += L"\t\t\tFlxG.followBounds(_map.boundsMinX, _map.boundsMinY, _map.boundsMaxX, _map.boundsMaxY);\n";
    t += L"\n";
    return t;
}
