/*
 * Handlers are kept per type and name, and a lookup climbs from the given type through its bases
 * until one matches.
 */
#include "engine/net/RemoteCalls.h"

#include <map>

namespace engine {

namespace {
std::map<const TypeInfo*, std::map<std::string, RemoteCalls::Handler, std::less<>>>& Table() {
    // Built on first use, so handlers can be added during static initialisation.
    static std::map<const TypeInfo*, std::map<std::string, RemoteCalls::Handler, std::less<>>> table;
    return table;
}
} // namespace

void RemoteCalls::AddHandler(const TypeInfo& type, std::string name, Handler handler) {
    Table()[&type][std::move(name)] = std::move(handler);
}

const RemoteCalls::Handler* RemoteCalls::Find(const TypeInfo& type, std::string_view name) {
    auto& table = Table();
    for (const TypeInfo* t = &type; t; t = t->base()) {
        auto it = table.find(t);
        if (it == table.end()) continue;
        auto m = it->second.find(name);
        // The nearest type wins, so a derived handler hides its base's.
        if (m != it->second.end()) return &m->second;
    }
    return nullptr;
}

} // namespace engine
