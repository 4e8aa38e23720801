/*
 * Registers the probe's methods by name: three as remote calls, and LocalOnly as an ordinary
 * method outside the remote set.
 */
#include "NetFixture.h"

#include "engine/net/RemoteCalls.h"

namespace nettest {

VQ_DEFINE_TYPE(NetProbe)

void NetProbe::Register(engine::TypeInfo& type) {
    engine::RemoteCalls::Add(type, "RpcBytes", &NetProbe::RpcBytes);
    engine::RemoteCalls::Add(type, "RpcFlag", &NetProbe::RpcFlag);
    engine::RemoteCalls::Add(type, "RpcByte", &NetProbe::RpcByte);
    type.Method("LocalOnly", &NetProbe::LocalOnly);
}

} // namespace nettest
