#pragma once
// How the document's classes go through the XML archive. Reading uses YarbXmlIArchive; the
// writing functions, for Boost's xml_woarchive, are the reference writer the tests hold the
// program's own writer to (tests/support/ReferenceWriter.cpp). Included only by the persistence
// code (and its tests and tools).
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include "model/AutoPath.h"
#include "model/Layer.h"
#include "model/LayerList.h"
#include "model/MapMatrix.h"
#include "model/Sprite.h"
#include "model/SpriteType.h"
#include "model/TileInfo.h"
#include "model/TileSet.h"
#include "model/YarbMap.h"
#include "persistence/YarbXmlIArchive.h"

// Class versions written by this program; older ones are still read.
BOOST_CLASS_VERSION(YarbMap, 3)
BOOST_CLASS_VERSION(Layer, 2)  // 3 in maps whose layers have terrains, read here too
BOOST_CLASS_VERSION(MapSettings, 1)
BOOST_CLASS_VERSION(LayerList, 1)
BOOST_CLASS_VERSION(ImportExport, 1)  // 2 in maps that use the Haxe settings, read here too
BOOST_CLASS_VERSION(Sprite, 1)
BOOST_CLASS_VERSION(TileInfo, 1)

// One run of a layer's terrain cells as a map file holds it.
struct TerrainRunItem {
    uint32_t row = 0;
    uint32_t column = 0;
    uint32_t length = 0;
    uint32_t terrain = 0;
};

// Layers are written through pointers and sprites point to their types.
BOOST_CLASS_TRACKING(Layer, boost::serialization::track_always)
BOOST_CLASS_TRACKING(SpriteType, boost::serialization::track_always)

// The folder the archive writer writes paths relative to (empty: the working directory), held
// by the archive itself.
struct ArchiveBaseFolder {
    std::wstring folder;
};
ArchiveBaseFolder& baseFolderOf(boost::archive::xml_woarchive& ar);

#define YARB_SERIALIZE_FREE(T)                                                    \
    template <class Archive>                                                      \
    void serialize(Archive& ar, T& t, const unsigned int version)                 \
    {                                                                             \
        split_free(ar, t, version);                                               \
    }                                                                             \
    void save(boost::archive::xml_woarchive& ar, const T& t, const unsigned int); \
    void load(YarbXmlIArchive& ar, T& t, const unsigned int version);

namespace boost {
namespace serialization {

YARB_SERIALIZE_FREE(YarbMap)
YARB_SERIALIZE_FREE(MapSettings)
YARB_SERIALIZE_FREE(ImportExport)
YARB_SERIALIZE_FREE(AutoPath)
YARB_SERIALIZE_FREE(SpriteTypeList)
YARB_SERIALIZE_FREE(SpriteType)
YARB_SERIALIZE_FREE(LayerList)
YARB_SERIALIZE_FREE(Layer)
YARB_SERIALIZE_FREE(TileSet)
YARB_SERIALIZE_FREE(MapMatrix<TileInfo>)
YARB_SERIALIZE_FREE(TileInfo)
YARB_SERIALIZE_FREE(SpriteList)
YARB_SERIALIZE_FREE(Sprite)
YARB_SERIALIZE_FREE(Terrain)
YARB_SERIALIZE_FREE(TerrainRunItem)

// Grids of bare tile numbers exist only in old files: read, never written.
void load(YarbXmlIArchive& ar, MapMatrix<unsigned int>& t, const unsigned int version);
inline void serialize(YarbXmlIArchive& ar, MapMatrix<unsigned int>& t, const unsigned int version)
{
    load(ar, t, version);
}

// Objects created for pointers in a file are made here, so the archive knows them.
void load_construct_data(YarbXmlIArchive& ar, Layer* t, const unsigned int);
void load_construct_data(YarbXmlIArchive& ar, SpriteType* t, const unsigned int);

}  // namespace serialization
}  // namespace boost

#undef YARB_SERIALIZE_FREE
