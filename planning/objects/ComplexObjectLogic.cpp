/*
 * Turns a group's record into the pose of its transform, finishes the group once, and writes later
 * edits back into the same record. MergeChilds measures the group and keeps the result in
 * mDefaultSize, which AdjustScale divides by, so it has to run before any resizing. It passes what
 * ShouldMerge accepts through SortMeshFilters to MergeParts, one call per colour. The record holds
 * feet with Z reversed against the scene's metres, so positions are converted in both directions.
 */
#include "planning/objects/ComplexObjectLogic.h"

#include "core/CraneMarkers.h"
#include "core/ExtensionMethods.h"
#include "core/SettingsManager.h"
#include "core/UnitConversion.h"
#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"
#include "planning/objects/CustomObjectLogic.h"

VQ_DEFINE_TYPE(ComplexObjectLogic)

using engine::Vector3;

// Gives null when there is no record or it has another type; the callers here then leave the group
// unchanged or skip the step.
std::shared_ptr<WidthHeightLengthSettingsParameter> ComplexObjectLogic::GroupSettings() const {
    return std::dynamic_pointer_cast<WidthHeightLengthSettingsParameter>(mObjectSettings);
}

void ComplexObjectLogic::ApplySettings() {
    // This shared_ptr keeps s valid to the end of the method, even if the base call replaces
    // mObjectSettings.
    std::shared_ptr<WidthHeightLengthSettingsParameter> record = GroupSettings();
    if (!record) return;
    BasicObjectLogic::ApplySettings();
    const WidthHeightLengthSettingsParameter& s = *record;
    mDefaultRotation =
        engine::Quaternion::Euler(GetRotation(s.RotationX), GetRotation(s.Rotation), GetRotation(s.Angle));
    // Before the group is finished its children are placed in its unrotated frame.
    if (mMerged && !IsPartOfCrane(gameObject()))
        transform()->SetLocalRotation(engine::Quaternion::Euler(s.RotationX, s.Rotation, s.Angle));
}

// The kept count starts at 0, so a group that already has 4 children is marked edited on its first
// pass.
void ComplexObjectLogic::LateUpdate() {
    const int children = transform()->childCount();
    if (children != mCurrentNbrChild) wasEdited = true;
    mCurrentNbrChild = children;
}

// In a tagged group an object that passes is destroyed by MergeChilds and survives only as
// geometry in a shared colour, so objects with an image or a special logic of their own have to
// fail here.
bool ComplexObjectLogic::ShouldMerge(const engine::MeshFilter* filter) {
    if (!filter) return false;
    const engine::GameObject* object = filter->gameObject();
    const auto* logic = object->GetComponent<AbstractObjectLogic>();
    if (!logic || logic->HasImageAttached()) return false;
    return !object->GetComponent<ComplexObjectLogic>() && !object->GetComponent<ICraneLogic>() &&
           !object->GetComponent<ICranePartLogic>() && !object->GetComponent<CustomObjectLogic>();
}

std::vector<std::pair<engine::Color, ComplexObjectLogic::MergeInfos>>
ComplexObjectLogic::SortMeshFilters(const std::vector<engine::MeshFilter*>& filters) {
    std::vector<std::pair<engine::Color, MergeInfos>> groups;
    for (engine::MeshFilter* filter : filters) {
        auto* renderer = filter->GetComponent<engine::Renderer>();
        std::shared_ptr<engine::Material> material = renderer ? renderer->sharedMaterial() : nullptr;
        const engine::Color color = material ? material->color() : engine::Color::white;
        auto same = [&](const std::pair<engine::Color, MergeInfos>& g) {
            return g.first.r == color.r && g.first.g == color.g && g.first.b == color.b && g.first.a == color.a;
        };
        auto it = std::find_if(groups.begin(), groups.end(), same);
        if (it == groups.end()) {
            // Later children of the same colour add only their mesh, so other differences between
            // their materials are not kept.
            groups.push_back({color, MergeInfos{{}, material}});
            it = std::prev(groups.end());
        }
        it->second.toCombine.push_back({filter->sharedMesh(), 0, filter->transform()->localToWorldMatrix()});
        filter->gameObject()->SetActive(true);
    }
    return groups;
}

engine::GameObject* ComplexObjectLogic::MergeParts(const engine::Color& color, const MergeInfos& infos, int number) {
    engine::GameObject* part = engine::GameObject::Create(gameObject()->name + "_mesh" + std::to_string(number));
    auto* filter = part->AddComponent<engine::MeshFilter>();
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    // A copy is made so that SetColor does not recolour a material that other objects still share.
    auto material = std::make_shared<engine::Material>(
        infos.material ? *infos.material : engine::Material(engine::Shader::Find("Standard")));
    material->SetColor(color);
    renderer->SetSharedMaterial(material);
    auto mesh = std::make_shared<engine::Mesh>(part->name);
    // Large groups exceed 16-bit indices.
    mesh->SetIndexFormat(engine::IndexFormat::UInt32);
    if (!mesh->CombineMeshes(infos.toCombine, true, true))
        engine::Debug::LogError("Group " + gameObject()->name + ": the meshes of colour group " +
                                std::to_string(number) + " could not be combined.");
    filter->SetSharedMesh(mesh);
    // The combined vertices are already in world coordinates, so the part keeps its world pose
    // when it goes under the group; taking on the group's frame would shift them.
    part->transform()->SetParent(transform(), true);
    if (SettingsManager* settings = SettingsManager::Instance(); settings && mObjectSettings)
        settings->InitSingleObject(part, mObjectSettings->Description.empty()
                                             ? std::nullopt
                                             : std::optional<std::string>(mObjectSettings->Description));
    return part;
}

void ComplexObjectLogic::MergeChilds() {
    if (mMerged) return;
    std::vector<engine::MeshFilter*> kept;
    for (engine::MeshFilter* filter : GetComponentsInChildren<engine::MeshFilter>())
        if (filter->gameObject() != gameObject() && ShouldMerge(filter)) kept.push_back(filter);
    // Sorting also activates each kept child, which happens even for groups without the merge tag.
    auto groups = SortMeshFilters(kept);
    SettingsManager* settings = SettingsManager::Instance();
    const std::optional<std::string> description = mObjectSettings && !mObjectSettings->Description.empty()
                                                       ? std::optional<std::string>(mObjectSettings->Description)
                                                       : std::nullopt;
    if (settings) settings->InitSingleObject(gameObject(), description);
    if (gameObject()->CompareTag(kMergeTag)) {
        int number = 0;
        for (const auto& [color, infos] : groups) MergeParts(color, infos, ++number);
        for (engine::MeshFilter* filter : kept) {
            engine::GameObject* child = filter->gameObject();
            // The merged children leave the registry before they go.
            for (AbstractObjectLogic* logic : child->GetComponents<AbstractObjectLogic>()) logic->ObjectDestroyed();
            engine::Object::Destroy(child);
        }
    }
    gameObject()->SetActive(true);
    mMerged = true;
    // Measured before the record's rotation is applied, since the box around a turned group would
    // not give its size along its own sides.
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
    mDefaultSize = mObjectBounds.size();
    if (auto s = GroupSettings())
        transform()->SetLocalRotation(engine::Quaternion::Euler(s->RotationX, s->Rotation, s->Angle));
}

// Size is in feet, position in metres, and a zero on an axis means no new value for it. With
// mDefaultSize.x at 4 m, a size.x of 26.25 ft is about 8 m and gives a scale of 2.
void ComplexObjectLogic::AdjustScale(const Vector3& size, const Vector3& position) {
    auto s = GroupSettings();
    if (!s) return;
    Vector3 metres{UnitConversion::FeetToMeters(size.x), UnitConversion::FeetToMeters(size.y),
                   UnitConversion::FeetToMeters(size.z)};
    const Vector3 current = mObjectBounds.size();
    if (metres.x == 0) metres.x = current.x;
    if (metres.y == 0) metres.y = current.y;
    if (metres.z == 0) metres.z = current.z;
    lockSides = true;
    const Vector3 scale{metres.x / mDefaultSize.x, metres.y / mDefaultSize.y, metres.z / mDefaultSize.z};
    const Vector3 recordPosition = s->PositionInMeters();
    const Vector3 p{position.x == 0 ? recordPosition.x : position.x, position.y == 0 ? recordPosition.y : position.y,
                    position.z == 0 ? recordPosition.z : position.z};
    transform()->SetLocalPosition(p);
    s->X = UnitConversion::MetersToFeet(p.x);
    s->Y = UnitConversion::MetersToFeet(p.y);
    s->Z = -UnitConversion::MetersToFeet(p.z);
    transform()->SetLocalScale(scale);
    // The group is straightened while it is measured, so that the bounds follow its own sides, and
    // then turned back. The new scale has to be set first, or the old size would be measured.
    const engine::Quaternion remembered = transform()->rotation();
    transform()->SetRotation(engine::Quaternion::identity);
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
    transform()->SetRotation(remembered);
}

void ComplexObjectLogic::AdjustRotation(const Vector3& angles) {
    auto s = GroupSettings();
    if (!s) return;
    s->RotationX = angles.x;
    s->Rotation = angles.y;
    s->Angle = angles.z;
    mDefaultRotation = engine::Quaternion::Euler(GetRotation(angles.x), GetRotation(angles.y), GetRotation(angles.z));
    transform()->SetLocalRotation(engine::Quaternion::Euler(angles.x, angles.y, angles.z));
}

// Moves only the transform; the record waits for FinalizePosition. X and Z add half the offset in
// feet, convert to metres, then shift 5 m against the offset's sign, with zero treated as
// negative. For X 10 and offset.x 20, 10 + 10 = 20 ft = 6.096 m, less 5 gives 1.096. The offset's
// y is not used.
void ComplexObjectLogic::AdjustPosition(const Vector3& offset) {
    auto s = GroupSettings();
    if (!s) return;
    const Vector3 h = offset / 2.0f;
    Vector3 p{UnitConversion::FeetToMeters(s->X + h.x), UnitConversion::FeetToMeters(s->Y),
              UnitConversion::FeetToMeters(s->Z + h.z)};
    p.x += h.x > 0 ? -5.0f : 5.0f;
    p.z = h.z > 0 ? -(p.z - 5.0f) : -(p.z + 5.0f);
    transform()->SetLocalPosition(p);
}

void ComplexObjectLogic::FinalizePosition() {
    auto s = GroupSettings();
    if (!s) return;
    const Vector3 p = transform()->localPosition();
    s->X = UnitConversion::MetersToFeet(p.x);
    s->Y = UnitConversion::MetersToFeet(p.y);
    s->Z = -UnitConversion::MetersToFeet(p.z);
    Settings(s);
}
