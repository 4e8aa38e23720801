#pragma once
// A support-lines object: the rope falls between a sheave on one crane level
// and a sheave on another. Each part of line is a straight line tangent to the
// top or bottom of both sheaves, spread across their widths; its ends are kept
// in the two levels' frames and turned into world points whenever the lines
// are repositioned (the crane-level and object edits ask for that). The lines
// are drawn by SupportLinesBackupCamera; each also owns an inactive cylinder
// along it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "planning/objects/BasicObjectLogic.h"
#include "planning/supportlines/SupportLinesParameter.h"

namespace engine {
class Collider;
}

class SupportLinesLogic : public BasicObjectLogic {
    VQ_TYPE(SupportLinesLogic, BasicObjectLogic)

public:
    class SupportLine {
    public:
        // Tangent: 1 top, -1 bottom, 0 no tangent offset. Positions at once.
        SupportLine(engine::GameObject* holder, const engine::Vector3& start, const engine::Vector3& end, int tangent,
                    engine::Transform* startParent, engine::Transform* endParent,
                    std::shared_ptr<SupportLinesParameter> parameters, const engine::Color& color);

        engine::Vector3 StartPosition() const { return mTransformedStartPos; }
        engine::Vector3 GetPosition0() const { return mTransformedStartPos; }
        engine::Vector3 EndPosition() const { return mTransformedEndPos; }
        engine::Vector3 GetPosition1() const { return mTransformedEndPos; }
        // The world end, without repositioning.
        void SetPosition1(const engine::Vector3& position) { mTransformedEndPos = position; }
        engine::Color LineColor() const { return mLineColor; }
        engine::Collider* GetCollider() const;
        void UpdateEnds() { PositionSupportLine(); }

        void PositionSupportLine();
        // The two arguments are not used.
        void UpdateCylinderBetweenPoints(bool fromLoad = false, float amount = 0);
        // The sheave-tangent offsets of both ends, in world space.
        void MoveToTangent(bool top, engine::Vector3& startOffset, engine::Vector3& endOffset) const;
        // The holder with its markers and cylinder goes at once.
        void DestroyLine();

        engine::GameObject* Holder() const { return mParent.get(); }
        engine::GameObject* Cylinder() const { return mCylinderLine.get(); }
        engine::GameObject* StartPointObject() const { return startPointObj.get(); }
        engine::GameObject* EndPointObject() const { return endPointObj.get(); }
        float LineSize() const { return mLineSize; }
        int SheaveTangent() const { return mSheaveTangent; }
        const engine::Vector3& LocalStart() const { return mStartPos; }
        const engine::Vector3& LocalEnd() const { return mEndPos; }

    private:
        engine::Ref<engine::GameObject> mParent;
        engine::Ref<engine::GameObject> mCylinderLine;
        engine::Ref<engine::GameObject> startPointObj, endPointObj;
        float mLineSize = 0;                // metres
        engine::Vector3 mStartPos, mEndPos; // metres, in the frames of level 1 and level 2
        int mSheaveTangent = 0;
        engine::Vector3 mTransformedStartPos, mTransformedEndPos; // world
        bool mStart = false;
        engine::Color mLineColor = engine::Color::white;
        engine::Ref<engine::Transform> mStartParent, mEndParent;
        std::shared_ptr<SupportLinesParameter> mParameters;
    };

    SupportLinesLogic() = default;
    // A copy has no lines of its own until its record is applied.
    SupportLinesLogic(const SupportLinesLogic& other)
        : BasicObjectLogic(other), mSupportParam(other.mSupportParam), mLevel1(other.mLevel1), mLevel2(other.mLevel2),
          mSheave1VecPos(other.mSheave1VecPos), mSheave2VecPos(other.mSheave2VecPos) {}

    // First frame: the base step, not selectable, the lines repositioned.
    void Start() override;
    void ApplySettings() override;
    // Drawn while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // Every line of this object recomputed from the levels' current frames.
    void UpdateAllLineEnds();
    // "Level2" as an integer; -1 when it is not one.
    int GetLevel() const;

    const std::vector<std::unique_ptr<SupportLine>>& Lines() const { return mLines; }
    std::shared_ptr<SupportLinesParameter> supportSettings() const { return mSupportParam; }
    engine::Transform* Level1() const { return mLevel1.get(); }
    engine::Transform* Level2() const { return mLevel2.get(); }

    static void Register(engine::TypeInfo& type);

private:
    void DestroyLines();
    engine::Transform* FindLevel(const std::string& level, const char* key);
    void CreateWires();
    void CreateSupportLine(const engine::Vector3& start, const engine::Vector3& end, const std::string& lineName,
                           bool top, bool tangentOffset);

    std::shared_ptr<SupportLinesParameter> mSupportParam;
    engine::Ref<engine::Transform> mLevel1, mLevel2;
    engine::Vector3 mSheave1VecPos, mSheave2VecPos; // metres, in the level frames
    std::vector<std::unique_ptr<SupportLine>> mLines;
};
