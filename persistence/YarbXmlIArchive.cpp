#include "persistence/YarbXmlIArchive.h"

#include <algorithm>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_iarchive.ipp>
#include <boost/archive/impl/xml_wiarchive_impl.ipp>

#include "model/Layer.h"
#include "model/SpriteType.h"
#include "persistence/ArchiveFormatError.h"

template class boost::archive::basic_xml_iarchive<YarbXmlIArchive>;
template class boost::archive::xml_wiarchive_impl<YarbXmlIArchive>;
template class boost::archive::detail::archive_serializer_map<YarbXmlIArchive>;

namespace {

std::string narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w) s += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    return s;
}

}  // namespace

YarbXmlIArchive::YarbXmlIArchive(std::wistream& is, size_t sizeHint)
    // The archive's own end-tag check reads past the expected name when the file's name is longer;
    // load_end checks the names instead.
    : Base(is, boost::archive::no_header | boost::archive::no_codecvt | boost::archive::no_xml_tag_checking),
      sizeHint_(sizeHint),
      expectedPointer_(typeid(void)),
      lastNoted_(typeid(void))
{
    init();
}

YarbXmlIArchive::~YarbXmlIArchive()
{
    for (Layer* l : createdLayers_) delete l;
    for (SpriteType* t : strayTypes_) delete t;
}

void YarbXmlIArchive::finish()
{
    // What follows the root must be the closing tag of the document; anything after it is
    // ignored, as the archive itself would.
    const std::wstring closing = L"</boost_serialization";
    std::wistream& s = get_is();
    wchar_t c = 0;
    while (s.get(c) && std::iswspace(static_cast<wint_t>(c))) {
    }
    bool ok = bool(s) && c == closing[0];
    for (size_t i = 1; ok && i < closing.size(); ++i) ok = bool(s.get(c)) && c == closing[i];
    while (ok && s.get(c) && std::iswspace(static_cast<wint_t>(c))) {
    }
    if (!ok || !s || c != L'>') throw ArchiveFormatError("the document does not end with </boost_serialization>");
}

bool YarbXmlIArchive::hasItemVersion() const
{
    return get_library_version() > boost::serialization::library_version_type(3);
}

size_t YarbXmlIArchive::reserveLimit(size_t count) const
{
    // Every item takes more than 8 bytes of the file, so a count beyond that cannot be real.
    return std::min(count, sizeHint_ / 8 + 1);
}

void YarbXmlIArchive::takeCells(uint64_t count)
{
    if (!budget_.takeCells(count, 1, describeLayerCells(layerName_, count)))
        throw ArchiveFormatError(budget_.problem().utf8_string(), ArchiveFormatError::Kind::tooLarge);
}

void YarbXmlIArchive::noteClass(std::type_index type)
{
    if (type == lastNoted_) return;  // every cell of a grid in a row
    lastNoted_ = type;
    if (std::find(classes_.begin(), classes_.end(), type) == classes_.end()) classes_.push_back(type);
}

void YarbXmlIArchive::load_override(boost::archive::class_id_type& t)
{
    Base::load_override(t);
    // Only pointers read a class id. The archive trusts it as an index into its class table,
    // so anything but a class of the pointer's own type is refused here.
    const int cid = t;
    if (cid == -1) return;
    if (cid < 0 || static_cast<size_t>(cid) >= classes_.size() || classes_[static_cast<size_t>(cid)] != expectedPointer_)
        throw ArchiveFormatError("a reference names an object of the wrong kind (class id " + std::to_string(cid) + ")");
}

namespace {

bool sameName(const std::wstring& found, const char* name)
{
    return found.size() == std::char_traits<char>::length(name) && std::equal(found.begin(), found.end(), name);
}

}  // namespace

void YarbXmlIArchive::load_start(const char* name)
{
    if (name) {
        element_ = name;
        inTag_ = true;
    }
    Base::load_start(name);
    if (!name) return;
    inTag_ = false;
    if (!sameName(gimpl->rv.object_name, name))
        throw ArchiveFormatError(std::string("expected element <") + name + "> but found <" +
                                     narrow(gimpl->rv.object_name) + ">",
                                 depth_ == 0 ? ArchiveFormatError::Kind::wrongRoot : ArchiveFormatError::Kind::damaged);
    if (++depth_ == 1) rootAccepted_ = true;
}

void YarbXmlIArchive::load_end(const char* name)
{
    if (name) {
        element_ = name;
        inTag_ = true;
    }
    Base::load_end(name);
    if (!name) return;
    inTag_ = false;
    // The end of the root element is not checked, as the archive never did.
    if (--depth_ > 0 && !sameName(gimpl->rv.object_name, name))
        throw boost::archive::xml_archive_exception(boost::archive::xml_archive_exception::xml_archive_tag_mismatch,
                                                    name);
}

void YarbXmlIArchive::createdLayer(Layer* layer)
{
    createdLayers_.insert(layer);
}

std::unique_ptr<Layer> YarbXmlIArchive::adoptLayer(Layer* layer)
{
    if (!layer) throw ArchiveFormatError("a layer is missing");
    if (createdLayers_.erase(layer) == 0) throw ArchiveFormatError("a layer reference names another object");
    return std::unique_ptr<Layer>(layer);
}

void YarbXmlIArchive::createdStrayType(SpriteType* type)
{
    strayTypes_.push_back(type);
}

bool YarbXmlIArchive::isStrayType(const SpriteType* type) const
{
    return std::find(strayTypes_.begin(), strayTypes_.end(), type) != strayTypes_.end();
}
