#pragma once
// The box: the cube primitive sized from feet, turned, deformed by thirteen
// corner offsets, wearing an optional image on all faces or the two sides, or
// a glass look.
//
// Offsets always apply to the undeformed cube the box keeps, so applying a
// record again leaves the corners where the record puts them. The box holds
// one use of its image in the download cache and gives it back when the URL
// changes or is cleared, when it is removed and when it is destroyed; an image
// that arrives after the box moved on to another one is given back unseen.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "planning/objects/WidthHeightLengthObjectLogic.h"
#include "planning/records/BoxSettingsParameter.h"

namespace engine {
class Mesh;
class Texture2D;
struct Vector2;
} // namespace engine

class BoxObjectLogic : public WidthHeightLengthObjectLogic {
    VQ_TYPE(BoxObjectLogic, WidthHeightLengthObjectLogic)

public:
    struct VertexPoint {
        engine::Vector3 position; // mesh-local
        int index = 0;            // in the mesh's vertex array
    };
    // The points that share one corner position.
    struct Vertex {
        std::vector<VertexPoint> points;
        void MoveBy(float x, float y, float z);
    };
    // Corner groups; sub-lists made by Get share the groups with the full list.
    class VertexList {
    public:
        // Groups vertices whose position is within 0.01 of a group's first point.
        explicit VertexList(const std::vector<engine::Vector3>& vertices);
        VertexList Get(std::initializer_list<int> groups) const;
        VertexList GetTopFront() const { return Get({2, 4}); }
        VertexList GetTopBack() const { return Get({3, 5}); }
        VertexList GetTopLeft() const { return Get({2, 3}); }
        VertexList GetTopRight() const { return Get({4, 5}); }
        VertexList GetBottomFront() const { return Get({0, 6}); }
        VertexList GetBottomBack() const { return Get({1, 7}); }
        VertexList GetBottomLeft() const { return Get({0, 1}); }
        VertexList GetBottomRight() const { return Get({6, 7}); }
        VertexList GetFrontLeft() const { return Get({0, 2}); }
        VertexList GetFrontRight() const { return Get({4, 6}); }
        VertexList GetBackLeft() const { return Get({1, 3}); }
        VertexList GetBackRight() const { return Get({5, 7}); }
        VertexList GetTop() const { return Get({3, 5, 2, 4}); }
        // Moves every group; sets and returns hasMoved when the offset is not zero.
        bool MoveAllBy(const engine::Vector3& offset);
        // Every point of every group, in vertex-index order.
        std::vector<engine::Vector3> BackToMeshVertices() const;
        int GroupCount() const { return static_cast<int>(groups_.size()); }
        Vertex& Group(int n) { return (*storage_)[groups_[n]]; }

        bool hasMoved = false;

    private:
        VertexList() = default;
        std::shared_ptr<std::vector<Vertex>> storage_;
        std::vector<int> groups_;
    };

    void ApplySettings() override;
    void ObjectDestroyed() override;
    void ObjectRestored() override;
    void OnDestroy() override;

    bool ShowDepth() const override;
    bool ShowLength() const override;
    bool ShowWidth() const override;

    // The unscaled size in feet, measured once at unit scale from the renderer's world bounds.
    void FetchOriginalSize();
    void ApplyBoxOffsets(const BoxSettingsParameter& record);
    // Image completions.
    void HandleSideOnly();
    void RemapUVS();
    static void SwapIndices(std::vector<engine::Vector2>& uvs, int i, int j);

    engine::Vector3 Scale() const;
    const engine::Vector3& GetOriginalSize() const { return mOriginalSize; }
    void SetOriginalSize(const engine::Vector3& size) { mOriginalSize = size; }
    bool ImageFinishedLoading() const { return mFinishedLoading; }
    // The URL whose use the box holds in the download cache; empty when none.
    const std::string& HeldImage() const { return mHeldImage; }

    void SwapLengthAndWidth();
    void SwapLengthAndDepth();
    void SwapWidthAndDepth();

    // Direct resizing and turning (sizes in feet, positions in metres).
    void AdjustScale(const engine::Vector3& size, const engine::Vector3& position) override;
    void AdjustScale(const engine::Vector3& size, bool changePosition);
    void AdjustRotation(const engine::Vector3& angles) override;
    void AdjustWidth(const engine::Vector3& size, const engine::Vector3& position, bool negativeWidth);

    std::shared_ptr<BoxSettingsParameter> BoxSettings() const;

protected:
    // The local scale from the record's sizes.
    virtual engine::Vector3 SizeScale(const BoxSettingsParameter& s) const;
    // The last apply step: the description component.
    virtual void FinishApply(const BoxSettingsParameter& s);
    // The image steps (request, clear or keep) and the glass look.
    void ApplyImageAndGlass(const BoxSettingsParameter& s);

private:
    enum class Completion { SidesOnly, ShaderOnly, Remap };
    void RequestImage(const std::string& url, Completion completion);
    void OnImageArrived(int request, const std::string& url, Completion completion);
    void ReleaseImage();
    void ApplyScaleChange(const engine::Vector3& scale);
    std::shared_ptr<engine::Texture2D> Standby();

    engine::Vector3 mOriginalSize = engine::Vector3::zero;
    std::string mLastImage;
    bool mFinishedLoading = false;
    bool mMappedUVS = false;

    std::vector<engine::Vector3> mBaseVertices; // the undeformed cube, kept once the box is first deformed
    bool mDeformed = false;
    std::string mHeldImage;         // the image whose use the box holds
    std::string mReleasedOnRemoval; // given back by ObjectDestroyed; taken again by ObjectRestored
    bool mRestorePending = false;   // ObjectRestored's request has not come back yet
    int mImageRequest = 0;          // the latest request; older completions are stale
    std::shared_ptr<engine::Texture2D> mStandby;
};
