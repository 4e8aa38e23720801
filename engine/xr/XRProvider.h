#pragma once
// What stands behind the XR settings: the device runtime. The scripted provider
// serves tests and the application when no device is present.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xr/XRNode.h"

namespace engine {

class XRProvider {
public:
    virtual ~XRProvider() = default;
    // Whether this runtime can load the device of that canonical name.
    virtual bool Supports(std::string_view device) const = 0;
    virtual bool IsPresent(std::string_view device) const = 0;
    // The loaded device's node states for this frame.
    virtual void Poll(std::string_view device, std::vector<XRNodeState>& nodes) = 0;
};

class ScriptedXR final : public XRProvider {
public:
    // A fresh scripted provider, made the XR provider for this world.
    static ScriptedXR& Install();

    bool Supports(std::string_view) const override { return true; }
    bool IsPresent(std::string_view device) const override;
    void Poll(std::string_view device, std::vector<XRNodeState>& nodes) override;

    // Hardware present for this device name ("Oculus", "cardboard" …).
    void SetPresent(std::string_view device, bool present);
    void SetNode(XRNode node, const Vector3& position, const Quaternion& rotation, bool tracked = true);
    void RemoveNode(XRNode node);

private:
    std::map<std::string, bool, std::less<>> present_;
    std::map<XRNode, XRNodeState> nodes_;
};

} // namespace engine
