#pragma once
#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include <boost/archive/xml_wiarchive.hpp>

#include "model/DocumentBudget.h"

class Layer;
struct SpriteType;

// The wide XML input archive for map and sprite-type files. It reads what Boost's xml_wiarchive
// reads, with the checks a file from outside needs: every start tag must carry the expected
// name, a pointer in the file may only name an object of its own class, and objects the archive
// creates through pointers are owned here until a list adopts them (so a damaged file can leak
// or alias nothing). The end of the document is checked by finish(), never by a destructor.
class YarbXmlIArchive : public boost::archive::xml_wiarchive_impl<YarbXmlIArchive> {
    using Base = boost::archive::xml_wiarchive_impl<YarbXmlIArchive>;
    friend class boost::archive::detail::interface_iarchive<YarbXmlIArchive>;
    friend class boost::archive::detail::common_iarchive<YarbXmlIArchive>;
    friend class boost::archive::basic_xml_iarchive<YarbXmlIArchive>;
    friend class boost::archive::load_access;

public:
    // Reads the archive header from `is`, which must already decode the file's characters.
    // `sizeHint` (the file size in bytes) bounds how much a collection reserves ahead.
    YarbXmlIArchive(std::wistream& is, size_t sizeHint);
    ~YarbXmlIArchive() override;

    // After the root object: the closing </boost_serialization> must follow.
    void finish();

    // Collections read item by item.
    void beginElement(const char* name) { load_start(name); }
    void endElement(const char* name) { load_end(name); }
    bool hasItemVersion() const;
    size_t reserveLimit(size_t count) const;

    // Every class that the archive records with its class information calls this first thing
    // when one of its objects is read; pointers call expectPointer right before they are read.
    template <class T>
    void noteClass()
    {
        noteClass(std::type_index(typeid(T)));
    }
    template <class T>
    void expectPointer()
    {
        noteClass<T>();
        expectedPointer_ = std::type_index(typeid(T));
    }

    // Where reading stands, for describing a failure: whether the document element was
    // accepted, and the element whose tag or value was being read.
    bool rootAccepted() const { return rootAccepted_; }
    const char* element() const { return element_; }
    bool inTag() const { return inTag_; }

    // What relative paths are taken against (empty: the working directory).
    void setBaseFolder(const std::wstring& folder) { baseFolder_ = folder; }
    const std::wstring& baseFolder() const { return baseFolder_; }
    // A sprite-type file read into a map of another folder: images not found against the base
    // folder are looked for against this folder (empty: nowhere else).
    void setImageFolder(const std::wstring& folder) { imageFolder_ = folder; }
    const std::wstring& imageFolder() const { return imageFolder_; }
    // The text of the last path read, before it was made absolute.
    void setRawPath(const std::wstring& path) { rawPath_ = path; }
    const std::wstring& rawPath() const { return rawPath_; }

    // What the document being read may still take; the name of the layer being read, for its message.
    DocumentBudget& budget() { return budget_; }
    void setLayerName(const std::wstring& name) { layerName_ = name; }
    // Takes `count` cells of the current layer from the budget; too many throw an ArchiveFormatError.
    void takeCells(uint64_t count);

    // Layers created for pointers in the file. adoptLayer hands a layer over to its list only
    // once: a pointer naming anything else is refused.
    void createdLayer(Layer* layer);
    std::unique_ptr<Layer> adoptLayer(Layer* layer);

    // Sprite types read in a type list, which sprites may point to; a sprite type the archive
    // creates for a pointer belongs to no list and is refused.
    void addListedType(const SpriteType* type) { listedTypes_.insert(type); }
    bool isListedType(const SpriteType* type) const { return listedTypes_.count(type) != 0; }
    void createdStrayType(SpriteType* type);
    bool isStrayType(const SpriteType* type) const;

protected:
    template <class T>
    void load_override(T& t)
    {
        Base::load_override(t);
    }
    void load_override(boost::archive::class_id_type& t);
    void load_start(const char* name);
    void load_end(const char* name);

private:
    void noteClass(std::type_index type);

    size_t sizeHint_;
    unsigned depth_ = 0;
    bool rootAccepted_ = false;
    const char* element_ = "";
    bool inTag_ = false;
    std::wstring baseFolder_;
    std::wstring imageFolder_;
    std::wstring rawPath_;
    std::vector<std::type_index> classes_;  // in the order the archive registers them
    std::type_index expectedPointer_;
    std::type_index lastNoted_;
    std::unordered_set<Layer*> createdLayers_;
    std::unordered_set<const SpriteType*> listedTypes_;
    std::vector<SpriteType*> strayTypes_;
    DocumentBudget budget_;
    std::wstring layerName_;
};
