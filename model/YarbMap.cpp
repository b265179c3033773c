/*
 * Brings a new document's derived names, layer bounds and sprite strip size up to date, and names
 * CSV exports.
 */
#include "model/YarbMap.h"

void MapSettings::updateNames()
{
    identifierName = makeIdentifierName(name);
}

YarbMap::YarbMap()
{
    map.updateNames();
    layerList.updateBounds();
    spriteTypeList.updateStripSize();
}

std::wstring layerCsvFileName(const YarbMap& doc, const Layer& layer)
{
    return L"MapCSV_" + doc.map.identifierName + L"_" + layer.identifierName + L".txt";
}
