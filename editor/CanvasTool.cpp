#include "editor/CanvasTool.h"

#include <utility>

namespace toolRegistry {

namespace {

struct Entry {
    std::string id;
    Factory factory;
};

// Filled while the program's static objects are made: reached through a function, so it is
// there before the first registrar whatever the order of the files.
std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

}  // namespace

void add(const std::string& id, Factory factory)
{
    for (Entry& e : entries()) {
        if (e.id == id) {
            e.factory = std::move(factory);
            return;
        }
    }
    entries().push_back({id, std::move(factory)});
}

std::vector<std::string> ids()
{
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.push_back(e.id);
    return out;
}

std::unique_ptr<CanvasTool> make(const std::string& id, EditorCanvas& canvas)
{
    for (const Entry& e : entries())
        if (e.id == id) return e.factory(canvas);
    return nullptr;
}

}  // namespace toolRegistry
