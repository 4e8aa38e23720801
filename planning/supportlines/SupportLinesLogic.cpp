/*
 * Builds the lines between two sheaves and keeps them in place. ApplySettings takes a record,
 * drops the old lines, finds both crane levels and lets CreateWires make the new lines, which
 * share that record. PositionSupportLine turns a line's level-frame ends into world points, adds
 * the tangent offsets and updates its cylinder; it has to run again after a level moves. OnEnable,
 * OnDisable and ApplySettings keep the jobsite's list of objects to draw up to date.
 */
#include "planning/supportlines/SupportLinesLogic.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/ColorUtil.h"
#include "core/Description.h"
#include "core/SettingsManager.h"
#include "core/UnitConversion.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "planning/jobsite/Jobsite.h"

VQ_DEFINE_TYPE(SupportLinesLogic)

void SupportLinesLogic::Register(engine::TypeInfo& type) {
    type.Method("UpdateAllLineEnds", &SupportLinesLogic::UpdateAllLineEnds);
}

namespace {

constexpr float kMinLineSize = 0.09f; // metres

// Converts a record's feet to metres and negates z: (0, 0, 10) becomes about (0, 0, -3.05).
engine::Vector3 SheaveCentre(float x, float y, float z) {
    return engine::Vector3(x, y, -z) / UnitConversion::FeetPerMeter;
}

// Wraps an angle into 0 up to 360, so -90 becomes 270.
float Degrees360(float degrees) { return engine::Mathf::Repeat(degrees, 360.0f); }

engine::GameObject* Marker(const char* name, const engine::Vector3& position, engine::Transform* holder) {
    engine::GameObject* marker = engine::GameObject::Create(name);
    marker->transform()->SetParent(holder, true);
    marker->transform()->SetPosition(position);
    return marker;
}

} // namespace

// ---- one line ----

SupportLinesLogic::SupportLine::SupportLine(engine::GameObject* holder, const engine::Vector3& start,
                                            const engine::Vector3& end, int tangent, engine::Transform* startParent,
                                            engine::Transform* endParent,
                                            std::shared_ptr<SupportLinesParameter> parameters,
                                            const engine::Color& color)
    : mParent(holder), mStartPos(start), mEndPos(end), mSheaveTangent(tangent), mLineColor(color),
      mStartParent(startParent), mEndParent(endParent), mParameters(std::move(parameters)) {
    PositionSupportLine();
}

engine::Collider* SupportLinesLogic::SupportLine::GetCollider() const {
    return mCylinderLine ? mCylinderLine->GetComponent<engine::Collider>() : nullptr;
}

void SupportLinesLogic::SupportLine::PositionSupportLine() {
    engine::Transform* startParent = mStartParent.get();
    engine::Transform* endParent = mEndParent.get();
    if (!startParent || !endParent || !mParameters) return; // a level went away: the line stays where it was
    engine::Vector3 startOffset = engine::Vector3::zero, endOffset = engine::Vector3::zero;
    // A tangent of 1 asks for the top of the sheaves and -1 for the bottom; with 0 both offsets
    // stay zero.
    if (mSheaveTangent != 0) {
        MoveToTangent(mSheaveTangent == 1, startOffset, endOffset);
        mStart = true;
    }
    // The offsets are world vectors, so they are added after the transform; added before it, they
    // would turn with the level.
    mTransformedStartPos = startParent->TransformPoint(mStartPos) + startOffset;
    mTransformedEndPos = endParent->TransformPoint(mEndPos) + endOffset;
    // A LineRadius of 0.1 ft gives a diameter of about 0.061 m, which is raised to 0.09. The
    // minimum affects only the cylinder's thickness, not the tangent offsets.
    mLineSize = std::max(kMinLineSize, 2.0f * UnitConversion::FeetToMeters(mParameters->LineRadius));
    UpdateCylinderBetweenPoints(false, 0);
    if (engine::GameObject* cylinder = mCylinderLine.get())
        if (auto* renderer = cylinder->GetComponent<engine::Renderer>(); renderer && renderer->material()) {
            renderer->material()->SetColor(mLineColor);
            renderer->material()->SetColor("_ReflectColor", mLineColor);
        }
}

// Each offset stands at right angles to the line joining the sheave centres. Both levels and the
// record must be present, which PositionSupportLine checks before calling.
void SupportLinesLogic::SupportLine::MoveToTangent(bool top, engine::Vector3& startOffset,
                                                   engine::Vector3& endOffset) const {
    const SupportLinesParameter& p = *mParameters;
    // The centres come from the record, not from this line's own ends, so lines spread across the
    // sheave width all get the same offsets and stay in step.
    const engine::Vector3 c1 = mStartParent->TransformPoint(SheaveCentre(p.X1, p.Y1, p.Z1));
    const engine::Vector3 c2 = mEndParent->TransformPoint(SheaveCentre(p.X2, p.Y2, p.Z2));
    const float horizontal = std::sqrt((c2.x - c1.x) * (c2.x - c1.x) + (c2.z - c1.z) * (c2.z - c1.z));
    const float pitch = Degrees360(std::atan2(c2.y - c1.y, horizontal) * engine::Mathf::Rad2Deg);
    const float yaw = Degrees360(std::atan2(c2.z - c1.z, c2.x - c1.x) * engine::Mathf::Rad2Deg);
    // A quarter turn from the slope gives the direction of the offset. For centres level with each
    // other the pitch is 0, so the top offset points straight up; for a pitch of 45 it is 135, up
    // and back towards sheave 1.
    const float a = Degrees360(top ? pitch + 90.0f : pitch - 90.0f) * engine::Mathf::Deg2Rad;
    auto offset = [a](float radius, float turn) {
        const float f = turn * engine::Mathf::Deg2Rad;
        return engine::Vector3(radius * std::cos(a) * std::cos(f), radius * std::sin(a),
                               radius * std::cos(a) * std::sin(f));
    };
    // A radius of zero leaves this end at its transformed point. With a radius of 1 ft and a
    // LineRadius of 0.1 ft the offset is 0.9 ft, about 0.274 m.
    if (p.Sheave1Radius != 0)
        startOffset =
            offset(UnitConversion::FeetToMeters(p.Sheave1Radius - p.LineRadius), Degrees360(yaw + p.Rotation));
    if (p.Sheave2Radius != 0) endOffset = offset(UnitConversion::FeetToMeters(p.Sheave2Radius - p.LineRadius), yaw);
}

// Works from the stored world ends and does not recompute them from the levels, so a caller can
// change an end with SetPosition1 and then call this.
void SupportLinesLogic::SupportLine::UpdateCylinderBetweenPoints(bool, float) {
    engine::GameObject* holder = mParent.get();
    if (!holder) return;
    const engine::Vector3 d = mTransformedStartPos - mTransformedEndPos;
    const engine::Vector3 centre = mTransformedEndPos + d / 2.0f;
    // The y scale is half the length because the cylinder is two units high: ends 6 m apart give
    // 3.
    const engine::Vector3 scale(mLineSize, d.magnitude() * 0.5f, mLineSize);
    engine::GameObject* cylinder = mCylinderLine.get();
    if (!cylinder) {
        // Markers can outlive a cylinder that went away; they are removed first so that the holder
        // does not collect duplicates.
        if (startPointObj) engine::Object::DestroyImmediate(startPointObj.get());
        if (endPointObj) engine::Object::DestroyImmediate(endPointObj.get());
        startPointObj = Marker("startPoint", mTransformedStartPos, holder->transform());
        endPointObj = Marker("endPoint", mTransformedEndPos, holder->transform());
        // Without the template the line has markers but no cylinder, and its world ends can still
        // be drawn.
        if (engine::GameObject* prefab = engine::Resources::LoadTemplate("CylinderLine")) {
            cylinder = engine::Object::Instantiate(prefab, centre, engine::Quaternion::identity, holder->transform());
            cylinder->SetActive(false);
            mCylinderLine = cylinder;
        }
    } else {
        cylinder->transform()->SetPosition(centre);
        // When both ends coincide, SetUp is skipped below and this neutral rotation remains.
        cylinder->transform()->SetRotation(engine::Quaternion::identity);
        if (!startPointObj) startPointObj = Marker("startPoint", mTransformedStartPos, holder->transform());
        if (!endPointObj) endPointObj = Marker("endPoint", mTransformedEndPos, holder->transform());
        startPointObj->transform()->SetPosition(mTransformedStartPos);
        endPointObj->transform()->SetPosition(mTransformedEndPos);
    }
    if (!cylinder) return;
    // A zero vector has no direction to align the cylinder with.
    if (d.sqrMagnitude() > 0) cylinder->transform()->SetUp(d);
    cylinder->transform()->SetLocalScale(scale);
}

// The markers and the cylinder are children of the holder and go with it. The levels are only
// referenced and stay; with those references cleared, a later PositionSupportLine returns early.
void SupportLinesLogic::SupportLine::DestroyLine() {
    if (engine::GameObject* holder = mParent.get()) engine::Object::DestroyImmediate(holder);
    mParent.reset();
    mCylinderLine.reset();
    startPointObj.reset();
    endPointObj.reset();
    mStartParent.reset();
    mEndParent.reset();
    mParameters.reset();
}

// ---- the object ----

void SupportLinesLogic::Start() {
    BasicObjectLogic::Start();
    mIsSelectable = false; // support lines cannot be selected
    UpdateAllLineEnds();
}

void SupportLinesLogic::OnEnable() {
    BasicObjectLogic::OnEnable();
    if (Jobsite* jobsite = Jobsite::Instance()) jobsite->RegisterSupportLine(this);
}

void SupportLinesLogic::OnDisable() {
    if (Jobsite* jobsite = Jobsite::Instance()) jobsite->UnregisterSupportLine(this);
}

void SupportLinesLogic::ApplySettings() {
    auto record = std::dynamic_pointer_cast<SupportLinesParameter>(mObjectSettings);
    // A null record or one of another type is rejected before anything is destroyed, so the
    // present lines stay.
    if (!record) return;
    BasicObjectLogic::ApplySettings();
    DestroyLines();
    // Must be set before FindLevel and CreateWires, which read the record through this member.
    mSupportParam = record;
    const SupportLinesParameter& s = *record;
    mLevel1 = FindLevel(s.Level1, "Level1");
    mLevel2 = FindLevel(s.Level2, "Level2");
    mSheave1VecPos = SheaveCentre(s.X1, s.Y1, s.Z1);
    mSheave2VecPos = SheaveCentre(s.X2, s.Y2, s.Z2);
    // With one level missing the object ends up without lines, but its settings and registration
    // still go ahead. FindLevel has already logged the reason.
    if (mLevel1 && mLevel2) CreateWires();
    // An empty description is handed on as text only if the object already has a Description
    // component; otherwise none is passed.
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->InitSingleObject(gameObject(), s.Description.empty() && !GetComponent<Description>()
                                                     ? std::nullopt
                                                     : std::optional<std::string>(s.Description));
    // A disabled object is left out here; OnEnable registers it later.
    if (isActiveAndEnabled())
        if (Jobsite* jobsite = Jobsite::Instance()) jobsite->RegisterSupportLine(this);
}

void SupportLinesLogic::DestroyLines() {
    // Each line has to destroy its holder explicitly; clearing the vector alone would leave the
    // holders in the scene.
    for (const auto& line : mLines) line->DestroyLine();
    mLines.clear();
}

// Levels are found by object name: parent "Crane1" and level "16" give "Crane1_L16". The key only
// tells which level is meant, as "Level2" must also be a number while "Level1" may be any text.
engine::Transform* SupportLinesLogic::FindLevel(const std::string& level, const char* key) {
    const std::string id = mSupportParam->IdText();
    if (std::string(key) == "Level2" && GetLevel() < 0) {
        engine::Debug::LogWarning("Support lines " + id + ": \"Level2\" \"" + level +
                                  "\" is not a level number; no lines drawn.");
        return nullptr;
    }
    const std::string name = mSupportParam->Parent + "_L" + level;
    Jobsite* jobsite = Jobsite::Instance();
    // The jobsite does the lookup when there is one; otherwise the whole scene is searched by
    // name.
    engine::GameObject* object = jobsite ? jobsite->FindGameObjectInJobSite(name) : engine::GameObject::Find(name);
    if (!object) {
        engine::Debug::LogWarning("Support lines " + id + ": the crane level " + name +
                                  " does not exist; no lines drawn.");
        return nullptr;
    }
    return object->transform();
}

// Accepts spaces around the number and a leading plus: " +16 " gives 16, while "16a", an empty
// text or a number too large for an int gives -1.
int SupportLinesLogic::GetLevel() const {
    if (!mSupportParam) return -1;
    std::string_view text = mSupportParam->Level2;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
    return value;
}

void SupportLinesLogic::CreateWires() {
    const engine::Vector3 s = mSheave1VecPos, e = mSheave2VecPos;
    const float w1 = UnitConversion::FeetToMeters(mSupportParam->Sheave1Width);
    const float w2 = UnitConversion::FeetToMeters(mSupportParam->Sheave2Width);
    const int n = mSupportParam->PartsOfLine;
    const std::string name = mSupportParam->IdText() + "_1";
    // Takes the point by value, so the shift along the level's z axis leaves the sheave centre
    // unchanged.
    auto across = [](engine::Vector3 v, float dz) {
        v.z += dz;
        return v;
    };
    if (n == 1) {
        CreateSupportLine(s, e, name, true, true);
    } else if (n == 2) {
        // Two parts run between the same centre points, one over the top and one under the bottom
        // of the sheaves.
        CreateSupportLine(s, e, name, true, true);
        CreateSupportLine(s, e, name, false, true);
    } else if (n == -2) {
        // Here the two lines lie side by side at the edges of the sheaves without a tangent
        // offset; a width of 2 ft puts them about 0.305 m either side of the centre.
        CreateSupportLine(across(s, -w1 / 2), across(e, -w2 / 2), name, true, false);
        CreateSupportLine(across(s, w1 / 2), across(e, w2 / 2), name, true, false);
    } else if (n >= 3) {
        // Each position across the width carries a top and a bottom line, except that an odd
        // number leaves the last with a top line only. Five parts give three positions holding 2,
        // 2 and 1 lines.
        const int count = n / 2 + n % 2;
        for (int j = 0; j < count; ++j) {
            // Three positions fall at minus half the width, 0 and plus half the width. At least
            // three parts means at least two positions, so the divisor is never zero.
            const engine::Vector3 start =
                across(s, -w1 / 2 + static_cast<float>(j) * w1 / static_cast<float>(count - 1));
            const engine::Vector3 end = across(e, -w2 / 2 + static_cast<float>(j) * w2 / static_cast<float>(count - 1));
            CreateSupportLine(start, end, name, true, true);
            if (2 * (j + 1) <= n) CreateSupportLine(start, end, name, false, true);
        }
    }
}

void SupportLinesLogic::CreateSupportLine(const engine::Vector3& start, const engine::Vector3& end,
                                          const std::string& lineName, bool top, bool tangentOffset) {
    // Each line gets its own holder below this object, so that destroying the holder removes just
    // that line's objects.
    engine::GameObject* holder = engine::GameObject::Create(lineName);
    holder->transform()->SetParent(transform(), true);
    const int tangent = tangentOffset ? (top ? 1 : -1) : 0;
    engine::Color color = engine::Color::white;
    // A colour text without "#" leaves the line white.
    if (mSupportParam->strColor.find('#') != std::string::npos) ColorUtil::ColorFromHex(mSupportParam->strColor, color);
    mLines.push_back(
        std::make_unique<SupportLine>(holder, start, end, tangent, mLevel1.get(), mLevel2.get(), mSupportParam, color));
}

// Recomputes from the levels, so a world end changed through SetPosition1 is overwritten.
void SupportLinesLogic::UpdateAllLineEnds() {
    for (const auto& line : mLines) line->PositionSupportLine();
}
