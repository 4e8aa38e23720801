#pragma once
// What the core asks of the planning and venue libraries above it: the phone
// HUD, the planning views, the sky, and the booth layouts kept by the room
// loader. Those libraries implement the interfaces on their components.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/AbstractParameter.h"
#include "engine/io/Record.h"

namespace engine {
class Camera;
}

// The phone HUD, found on the scene object "MobileHUD".
struct IMobileHUD {
    static constexpr const char* kObjectName = "MobileHUD";

    virtual ~IMobileHUD() = default;
    // true forces the third-person camera off.
    virtual void ToggleThirdPersonCamera(bool forceOff) = 0;
    // true hides the phone interface, false shows it.
    virtual void ToggleMobileGUI(bool hide) = 0;
    virtual void HideLookUI() = 0;
    virtual void ShowLookUI() = 0;
};

// The field-operator menus on the object of the field-operator panel
// (CHMenuManager in the planning library).
struct IFieldOperatorMenus {
    virtual ~IFieldOperatorMenus() = default;
    // Flips the shown state of the menus.
    virtual void SetMenusActive() = 0;
};

// The planning views.
struct IViewManager {
    virtual ~IViewManager() = default;
    virtual void SetStartCamera(engine::Camera* camera) = 0;
    virtual void Init() = 0;
};

struct ISkyboxHandler {
    virtual ~ISkyboxHandler() = default;
    virtual void SetSkyBox(int sky, bool makeCurrent) = 0;
};

// What the stored scene asks of the planning objects; the jobsite implements it
// on the scene object "Jobsite".
struct IPlanningSceneStore {
    // One element of a stored scene, read.
    struct StoredRecord {
        std::shared_ptr<AbstractParameter> record; // null: skipped or unreadable
        std::string className;                     // the element's "ClassType"
        std::string error;                         // set when the element does not read
    };
    // The bundle a model record needs.
    struct Bundle {
        std::string url;
        int version = 0;
    };

    virtual ~IPlanningSceneStore() = default;
    // The records of every planning object, parents first, hidden ones included
    // (not the trees kept for undo): object records, crane roots and levels, and
    // after a completed group's children a completion record with its ID.
    virtual std::vector<std::shared_ptr<const AbstractParameter>> RecordsToStore() = 0;
    // Reads one element into the class its "ClassType" names, if the scene stores that class.
    virtual StoredRecord ReadStoredRecord(std::string_view text) = 0;
    // The keyword whose route rebuilds the record ("AddObject", "AddCrane", …).
    virtual std::string RebuildKeyword(const AbstractParameter& record) = 0;
    virtual std::optional<Bundle> BundleOf(const AbstractParameter& record) = 0;
    // Destroys every planning object at once: the jobsite's children and planning
    // objects at the scene's top level.
    virtual void DestroyCurrentJobsite() = 0;
};

// One booth layout of the web API.
struct BoothConfig : engine::Record {
    int Number = 0; // booth number
    int Layout = 0; // booth type; 0 the generic booth

    VQ_RECORD(BoothConfig, engine::Record)
    static void Fields(engine::RecordFields<BoothConfig>& f) {
        f.Field("Number", &BoothConfig::Number).Field("Layout", &BoothConfig::Layout);
    }
};

// The booth layouts the room loader reads (RoomLoader.boothConfigs); the core's
// booth-list fetch replaces them. Emptied on world reset.
struct BoothLayouts {
    static std::vector<BoothConfig>& boothConfigs();
};
