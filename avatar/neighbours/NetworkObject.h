#pragma once
// The type of a function call's networkObject field, which nothing reads.
namespace Kardel {

class NetworkObject {
public:
    NetworkObject() = default;
};

} // namespace Kardel
