#pragma once
// The registry of remotely callable methods. A call that arrives by name
// reaches a component only when its type (or a base) registered that name
// here, usually in the class's Register function:
//
//   void HumanoidPlayer::Register(engine::TypeInfo& type) {
//       engine::RemoteCalls::Add(type, "RpcGrab", &HumanoidPlayer::RpcGrab);
//   }
//
// A method takes nothing, a byte array, a flag or a byte, optionally followed
// by `const RpcInfo&` carrying the sender's actor number for validation.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/net/Protocol.h"

namespace engine {

using RpcArg = net::RpcArg;
using net::RpcTarget;

struct RpcInfo {
    int senderActor = 0;
    int viewNumber = 0;
    // The server knew the sender's moderator key.
    bool senderIsModerator = false;
};

class RemoteCalls {
public:
    // False when the argument is of another kind than the method takes.
    using Handler = std::function<bool(Component&, const RpcArg&, const RpcInfo&)>;

    static void AddHandler(const TypeInfo& type, std::string name, Handler handler);
    // Searched from the type up through its bases.
    static const Handler* Find(const TypeInfo& type, std::string_view name);

    template <class T>
    static void Add(const TypeInfo& type, std::string name, void (T::*fn)()) {
        AddHandler(type, std::move(name), [fn](Component& c, const RpcArg& a, const RpcInfo&) {
            if (!std::holds_alternative<std::monostate>(a)) return false;
            (static_cast<T&>(c).*fn)();
            return true;
        });
    }
    template <class T>
    static void Add(const TypeInfo& type, std::string name, void (T::*fn)(const RpcInfo&)) {
        AddHandler(type, std::move(name), [fn](Component& c, const RpcArg& a, const RpcInfo& info) {
            if (!std::holds_alternative<std::monostate>(a)) return false;
            (static_cast<T&>(c).*fn)(info);
            return true;
        });
    }
    template <class T, class A>
    static void Add(const TypeInfo& type, std::string name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        AddHandler(type, std::move(name), [fn](Component& c, const RpcArg& a, const RpcInfo&) {
            auto* v = std::get_if<Arg>(&a);
            if (!v) return false;
            (static_cast<T&>(c).*fn)(*v);
            return true;
        });
    }
    template <class T, class A>
    static void Add(const TypeInfo& type, std::string name, void (T::*fn)(A, const RpcInfo&)) {
        using Arg = std::remove_cvref_t<A>;
        AddHandler(type, std::move(name), [fn](Component& c, const RpcArg& a, const RpcInfo& info) {
            auto* v = std::get_if<Arg>(&a);
            if (!v) return false;
            (static_cast<T&>(c).*fn)(*v, info);
            return true;
        });
    }
};

} // namespace engine
