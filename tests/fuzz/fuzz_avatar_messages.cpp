// Every avatar record decoder on the same bytes: none may crash, and a record
// a decoder takes must encode back to bytes that decode to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace {

using namespace Kardel::Humanoid::HumanoidNetworking;

template <class T>
void Check(std::span<const uint8_t> bytes) {
    auto message = Decode<T>(bytes);
    if (!message) return;
    const std::vector<uint8_t> again = message->Serialize();
    if (again.size() > kMaxRecordBytes) std::abort();
    auto back = Decode<T>(again);
    if (!back || !(*back == *message)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    Check<InstantiateHumanoid>(bytes);
    Check<DestroyHumanoid>(bytes);
    Check<HumanoidPose>(bytes);
    Check<Grab>(bytes);
    Check<LetGo>(bytes);
    Check<ChangeAvatar>(bytes);
    Check<SyncTrackingSpace>(bytes);
    return 0;
}
