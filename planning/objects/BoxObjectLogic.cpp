/*
 * Turns a box record into a sized, turned, deformed and textured cube, and writes direct edits
 * back into that record. ApplySettings drives the work: the base apply comes first, then the
 * unscaled size is measured if it is still unknown, then scale, turn, corner offsets, image and
 * description follow. The order matters because the scale is divided by the measured size and the
 * offsets are divided by the scale. Images arrive later through a callback, which compares its
 * request number and URL with the box's present state before it keeps anything. Resizing methods
 * work from the same measured size and do nothing while it is zero.
 */
#include "planning/objects/BoxObjectLogic.h"

#include <algorithm>
#include <cmath>

#include "core/AssetLoader.h"
#include "core/Description.h"
#include "core/ExtensionMethods.h"
#include "core/GlobalSettings.h"
#include "core/SettingsManager.h"
#include "core/UnitConversion.h"
#include "engine/core/Debug.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "planning/objects/MeshWorldSize.h"

VQ_DEFINE_TYPE(BoxObjectLogic)

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kGroupDistance = 0.01f;
constexpr float kZeroScale = 0.0000001f;
constexpr float kObjectAlpha = 0.6f;
constexpr float kGlassAlpha = 0.4f;

// The offset keys in the order they are applied, with the corner groups each moves.
struct OffsetRow {
    SerializableQuaternion BoxSettingsParameter::*offset;
    std::initializer_list<int> groups;
};
// The numbers are positions in the full VertexList, so they depend on the order in which the
// mesh's vertices first reach each corner. A corner named by several rows gets the sum of their
// moves: group 2 is moved by TopOffset, FrontTopOffset, TopLeftOffset and FrontLeftOffset.
const OffsetRow kOffsets[] = {
    {&BoxSettingsParameter::TopOffset, {3, 5, 2, 4}},   {&BoxSettingsParameter::FrontTopOffset, {2, 4}},
    {&BoxSettingsParameter::BackTopOffset, {3, 5}},     {&BoxSettingsParameter::TopLeftOffset, {2, 3}},
    {&BoxSettingsParameter::TopRightOffset, {4, 5}},    {&BoxSettingsParameter::BackBottomOffset, {1, 7}},
    {&BoxSettingsParameter::FrontBottomOffset, {0, 6}}, {&BoxSettingsParameter::BottomLeftOffset, {0, 1}},
    {&BoxSettingsParameter::BottomRightOffset, {6, 7}}, {&BoxSettingsParameter::FrontLeftOffset, {0, 2}},
    {&BoxSettingsParameter::FrontRightOffset, {4, 6}},  {&BoxSettingsParameter::BackLeftOffset, {1, 3}},
    {&BoxSettingsParameter::BackRightOffset, {5, 7}},
};

bool AnyOffset(const BoxSettingsParameter& record) {
    for (const OffsetRow& row : kOffsets) {
        const SerializableQuaternion& q = record.*row.offset;
        // Only X, Y and Z count as an offset; the fourth component of the quaternion is ignored.
        if (q.X != 0 || q.Y != 0 || q.Z != 0) return true;
    }
    return false;
}

// Keeps the division by scale in ApplyBoxOffsets finite for a box with a side of size zero.
float NonZero(float v) { return v == 0 ? kZeroScale : v; }

std::shared_ptr<engine::Material> MaterialOf(engine::Component* c) {
    auto* renderer = c->GetComponent<engine::Renderer>();
    return renderer ? renderer->material() : nullptr;
}

// Quaternion::Euler, without the sines and cosines for no turn at all (what it gives then).
engine::Quaternion Turn(float x, float y, float z) {
    // A negative zero does not count as no turn and goes through Euler, since its sign could show
    // up in the result.
    const auto none = [](float a) { return a == 0 && !std::signbit(a); };
    return none(x) && none(y) && none(z) ? engine::Quaternion(0, 0, 0, 1) : engine::Quaternion::Euler(x, y, z);
}

} // namespace

// ---- corner groups ----

void BoxObjectLogic::Vertex::MoveBy(float x, float y, float z) {
    for (VertexPoint& p : points) p.position = p.position + Vector3(x, y, z);
}

// Groups are numbered by first appearance. A cube with 24 vertices gives 8 groups of 3 points,
// because each corner is repeated for the three faces that meet there. Each point remembers its
// vertex index so the moved positions can be written back in mesh order.
BoxObjectLogic::VertexList::VertexList(const std::vector<Vector3>& vertices)
    : storage_(std::make_shared<std::vector<Vertex>>()) {
    storage_->reserve(8); // a box's corners
    for (size_t i = 0; i < vertices.size(); ++i) {
        bool placed = false;
        for (Vertex& group : *storage_)
            if (Vector3::Distance(group.points.front().position, vertices[i]) < kGroupDistance) {
                group.points.push_back({vertices[i], static_cast<int>(i)});
                placed = true;
                break;
            }
        if (!placed) {
            storage_->emplace_back();
            storage_->back().points.reserve(4);
            storage_->back().points.push_back({vertices[i], static_cast<int>(i)});
        }
    }
    groups_.reserve(storage_->size());
    for (size_t g = 0; g < storage_->size(); ++g) groups_.push_back(static_cast<int>(g));
}

BoxObjectLogic::VertexList BoxObjectLogic::VertexList::Get(std::initializer_list<int> groups) const {
    VertexList sub;
    sub.storage_ = storage_;
    // Numbers outside the list are skipped. The others are translated through groups_, so Get on a
    // sub-list counts within that sub-list and not within the storage.
    for (int g : groups)
        if (g >= 0 && g < static_cast<int>(groups_.size())) sub.groups_.push_back(groups_[g]);
    return sub;
}

bool BoxObjectLogic::VertexList::MoveAllBy(const Vector3& offset) {
    for (int g : groups_) (*storage_)[g].MoveBy(offset.x, offset.y, offset.z);
    // The flag sticks: after one real move, a later call with a zero offset still returns true.
    if (offset.x != 0 || offset.y != 0 || offset.z != 0) hasMoved = true;
    return hasMoved;
}

// The output is as long as the number of points in this list, and a point whose index lies beyond
// that is dropped. The full list therefore gives back the whole vertex array, while a sub-list has
// no room for its higher indices.
std::vector<Vector3> BoxObjectLogic::VertexList::BackToMeshVertices() const {
    size_t count = 0;
    for (int g : groups_) count += (*storage_)[g].points.size();
    std::vector<Vector3> out(count);
    for (int g : groups_)
        for (const VertexPoint& p : (*storage_)[g].points)
            if (p.index >= 0 && static_cast<size_t>(p.index) < count) out[p.index] = p.position;
    return out;
}

// ---- apply ----

std::shared_ptr<BoxSettingsParameter> BoxObjectLogic::BoxSettings() const {
    // Only a box record (or one derived from it) names the box record class.
    if (mObjectSettings && &mObjectSettings->GetRecordClass() == &BoxSettingsParameter::StaticRecordClass())
        return std::static_pointer_cast<BoxSettingsParameter>(mObjectSettings);
    // Covers records the quick test above does not recognise; the result is null when there is no
    // record or it is not a box record, and callers test for that.
    return std::dynamic_pointer_cast<BoxSettingsParameter>(mObjectSettings);
}

bool BoxObjectLogic::ShowDepth() const { return BoxSettings() && BoxSettings()->ShowDepth; }
bool BoxObjectLogic::ShowLength() const { return BoxSettings() && BoxSettings()->ShowLength; }
bool BoxObjectLogic::ShowWidth() const { return BoxSettings() && BoxSettings()->ShowWidth; }

Vector3 BoxObjectLogic::Scale() const { return transform()->localScale(); }

void BoxObjectLogic::ApplySettings() {
    std::shared_ptr<BoxSettingsParameter> record = BoxSettings();
    if (!record) return;
    // Runs first because it resets the shader and sets the alpha to 0.6; the image and glass steps
    // below then adjust both.
    BasicObjectLogic::ApplySettings();
    const BoxSettingsParameter& s = *record;
    // The snapped angles feed only the default rotation; the object itself is turned by the
    // record's exact angles.
    const float snapX = GetRotation(s.RotationX), snapY = GetRotation(s.Rotation), snapZ = GetRotation(s.Angle);
    mDefaultRotation = Turn(snapX, snapY, snapZ);
    // A zero size means not measured yet. This has to come before SizeScale, which divides by it,
    // and before SetLocalScale, because measuring sets the scale to one.
    if (mOriginalSize.sqrMagnitude() == 0) FetchOriginalSize();
    engine::Transform* t = transform();
    t->SetLocalScale(SizeScale(s));
    // Angles already on quarter turns (most boxes) give the same turn twice.
    const bool snapped = snapX == s.RotationX && snapY == s.Rotation && snapZ == s.Angle;
    t->SetLocalRotation(snapped ? mDefaultRotation : Turn(s.RotationX, s.Rotation, s.Angle));
    // Needs the final local scale, which turns offsets in feet into mesh-local distances.
    ApplyBoxOffsets(s);
    ApplyImageAndGlass(s);
    FinishApply(s);
}

// Gives the factor that stretches the unscaled mesh to the wanted feet: an unscaled length of 2
// and a Length of 10 give an x scale of 5. Depth goes to y and Width to z.
Vector3 BoxObjectLogic::SizeScale(const BoxSettingsParameter& s) const {
    return {s.Length / mOriginalSize.x, s.Depth / mOriginalSize.y, s.Width / mOriginalSize.z};
}

// nullopt is passed only when the record has no text and the object has no Description component.
// If the component exists, an empty text is passed on, so a cleared description is still reported.
void BoxObjectLogic::FinishApply(const BoxSettingsParameter& s) {
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->InitSingleObject(gameObject(), s.Description.empty() && !GetComponent<Description>()
                                                     ? std::nullopt
                                                     : std::optional<std::string>(s.Description));
}

void BoxObjectLogic::ApplyImageAndGlass(const BoxSettingsParameter& s) {
    std::shared_ptr<engine::Material> material = MaterialOf(this);
    if (!material) return;
    // Three cases follow: a new URL is requested, an empty URL clears the image, and an unchanged
    // URL only has its look refreshed, without another download or another use in the cache.
    if (!s.ImageURL.empty() && s.ImageURL != mLastImage) {
        ReleaseImage(); // the previous image's use
        mFinishedLoading = false;
        // A texture already on the box stays until the new image arrives; the stand-by only fills
        // an empty slot.
        if (!material->mainTexture()) material->SetMainTexture(Standby());
        engine::Color c = material->color();
        c.a = s.Transparent ? kObjectAlpha : 1.0f;
        material->SetColor(c);
        // The remap is done once per box, because its swaps undo themselves when repeated. Later
        // images find the coordinates already mapped and need only the shader.
        const Completion completion = s.ImageOnSides ? Completion::SidesOnly
                                      : mMappedUVS   ? Completion::ShaderOnly
                                                     : Completion::Remap;
        mHasImageAttached = true;
        // Set before the request, since OnImageArrived compares the arriving URL with it and a
        // completion could run within the call.
        mLastImage = s.ImageURL;
        RequestImage(s.ImageURL, completion);
    } else if (s.ImageURL.empty()) {
        // The alpha is not touched here, so a box without an image keeps the 0.6 set by the base
        // apply.
        ReleaseImage();
        material->SetMainTexture(nullptr);
        mLastImage.clear();
    } else {
        engine::Color c = material->color();
        c.a = s.Transparent ? kObjectAlpha : 1.0f;
        material->SetColor(c);
        // The base apply has just put back a plain shader, so the choice by image transparency
        // must be made again.
        UpdateImageShader();
    }
    // Comes last so that the glass shader and colour replace what the image step has just set.
    if (s.IsGlass) {
        material->SetShader(engine::Shader::Find("VOSK/LitAlpha"));
        material->SetColor(engine::Color(1, 1, 1, kGlassAlpha));
    }
}

// Leaves the local scale at one, so the caller must set the real scale afterwards. Without a
// renderer the size keeps its former value, which is zero on a first measurement.
void BoxObjectLogic::FetchOriginalSize() {
    engine::Transform* t = transform();
    t->SetLocalScale(Vector3::one);
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) return;
    const Vector3 size = MeshWorldSize(*renderer);
    mOriginalSize = {UnitConversion::MetersToFeet(size.x), UnitConversion::MetersToFeet(size.y),
                     UnitConversion::MetersToFeet(size.z)};
}

void BoxObjectLogic::ApplyBoxOffsets(const BoxSettingsParameter& record) {
    const bool offsets = AnyOffset(record);
    // A box deformed earlier goes on even without offsets, so that its original corners are put
    // back.
    if (!offsets && !mDeformed) return; // the cube stays as the primitive made it
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const Vector3 raw = transform()->localScale();
    const Vector3 scale{NonZero(raw.x), NonZero(raw.y), NonZero(raw.z)};

    // Taken before the first SetVertices, and only once; a later copy would already contain the
    // offsets and each apply would add them again.
    if (mBaseVertices.empty()) mBaseVertices = filter->sharedMesh()->vertices();
    std::shared_ptr<engine::Mesh> mesh = filter->mesh();
    if (offsets) {
        VertexList list(mBaseVertices);
        // Group below does not check its number, and the table uses groups up to 7, so eight
        // groups are required.
        if (list.GroupCount() < 8) {
            engine::Debug::LogWarning("Box " + gameObject()->name +
                                      ": the mesh has no eight corners; offsets skipped.");
            return;
        }
        for (const OffsetRow& row : kOffsets) {
            const SerializableQuaternion& offset = record.*row.offset;
            if (offset.X == 0 && offset.Y == 0 && offset.Z == 0) continue; // moves nothing
            const Vector3 feet = offset.ToRawVector3(true);
            // The transform multiplies mesh positions by the scale, so the offset is divided by it
            // first. An offset of 2 feet at scale 4 becomes 0.5 feet, or 0.1524 m, in the mesh and
            // shows as 0.6096 m, which is 2 feet again.
            const Vector3 local{UnitConversion::FeetToMeters(feet.x / scale.x),
                                UnitConversion::FeetToMeters(feet.y / scale.y),
                                UnitConversion::FeetToMeters(feet.z / scale.z)};
            // As list.Get(row.groups).MoveAllBy(local), without making the sub-list.
            for (int g : row.groups) list.Group(g).MoveBy(local.x, local.y, local.z);
        }
        mesh->SetVertices(list.BackToMeshVertices());
        // Writes back the scale used in the division, so that a side of zero, replaced by
        // 0.0000001, still shows its offset at the right size.
        transform()->SetLocalScale(scale);
    } else {
        mesh->SetVertices(mBaseVertices);
    }
    mDeformed = offsets;
    // Bounds and normals are derived from the vertices and would still describe the old shape; the
    // collider is then given the changed mesh as well.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    if (auto* collider = GetComponent<engine::MeshCollider>()) collider->SetSharedMesh(mesh.get());
}

// ---- images ----

std::shared_ptr<engine::Texture2D> BoxObjectLogic::Standby() {
    // Made on first need and then reused for this box.
    if (!mStandby) mStandby = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGB24, false);
    return mStandby;
}

void BoxObjectLogic::RequestImage(const std::string& url, Completion completion) {
    AssetLoader* loader = AssetLoader::Instance();
    if (!loader) {
        engine::Debug::LogWarning("Box " + gameObject()->name + ": no download cache; image " + url + " not fetched.");
        return;
    }
    // Numbered before the call, so any completion of an earlier request no longer matches.
    const int request = ++mImageRequest;
    // The callback holds a reference that it tests on arrival, so a box destroyed during the
    // download is not touched.
    engine::Ref<BoxObjectLogic> self(this);
    loader->ApplyImageToTexture(url, PlanningObjectTarget{gameObject()}, [self, request, url, completion] {
        if (BoxObjectLogic* box = self.get()) box->OnImageArrived(request, url, completion);
    });
}

void BoxObjectLogic::OnImageArrived(int request, const std::string& url, Completion completion) {
    AssetLoader* loader = AssetLoader::Instance();
    std::shared_ptr<engine::Material> material = MaterialOf(this);
    std::shared_ptr<engine::Texture2D> cached = loader ? loader->CachedImage(url) : nullptr;
    // The cache took a use for this box only when it put the cached image on it.
    const bool taken = cached && material && material->mainTexture() == cached;
    // The number catches a newer request, even for the same URL; the URL catches an image that was
    // cleared, which makes no new request.
    if (request != mImageRequest || url != mLastImage) {
        if (!taken) return;
        loader->RemoveImage(url);
        std::shared_ptr<engine::Texture2D> current = mHeldImage.empty() ? nullptr : loader->CachedImage(mHeldImage);
        // The late image has replaced the box's texture, so the right one is put back: none if the
        // box has no image now, the held image if the cache still has it, else the stand-by.
        material->SetMainTexture(mLastImage.empty() ? nullptr : current ? current : Standby());
        return;
    }
    // Reached only by the latest request, and also when the download failed: either way the
    // restore is no longer waiting.
    mRestorePending = false;
    if (!taken) return; // the download failed (the cache logged why): the stand-by stays
    // From here on the box owes the cache one RemoveImage, which ReleaseImage pays.
    mHeldImage = url;
    switch (completion) {
    case Completion::SidesOnly:
        HandleSideOnly();
        break;
    case Completion::Remap:
        RemapUVS();
        break;
    case Completion::ShaderOnly:
        UpdateImageShader();
        mFinishedLoading = true;
        break;
    }
}

// Clearing the name makes repeated calls harmless: a use is given back once, even if removal is
// followed by destruction.
void BoxObjectLogic::ReleaseImage() {
    if (mHeldImage.empty()) return;
    if (AssetLoader* loader = AssetLoader::Instance()) loader->RemoveImage(mHeldImage);
    mHeldImage.clear();
}

void BoxObjectLogic::HandleSideOnly() {
    UpdateImageShader();
    if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh()) {
        std::shared_ptr<engine::Mesh> mesh = filter->mesh();
        std::vector<Vector2> uvs = mesh->uv();
        if (uvs.size() >= 24) {
            // Moves every coordinate except those of vertices 0 to 3, 6, 7, 10 and 11 to one
            // point, so the other faces show a single spot of the image instead of the whole
            // picture.
            for (int i : {4, 5, 8, 9}) uvs[i] = Vector2(0, 0);
            for (int i = 12; i < 24; ++i) uvs[i] = Vector2(0, 0);
            SwapIndices(uvs, 6, 11);
            SwapIndices(uvs, 7, 10);
            mesh->SetUVs(std::move(uvs));
        } else {
            engine::Debug::LogWarning("Box " + gameObject()->name + ": the mesh has fewer than 24 uv entries.");
        }
    }
    mFinishedLoading = true;
}

void BoxObjectLogic::RemapUVS() {
    UpdateImageShader();
    if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh()) {
        std::shared_ptr<engine::Mesh> mesh = filter->mesh();
        std::vector<Vector2> uvs = mesh->uv();
        if (uvs.size() >= 24) {
            const int pairs[][2] = {{0, 3}, {1, 2}, {0, 2},   {3, 1},   {6, 11},  {7, 10},
                                    {4, 9}, {5, 8}, {12, 14}, {15, 13}, {20, 22}, {21, 23}};
            // The order counts where pairs share an index. The first four swaps turn coordinates
            // a, b, c, d of vertices 0 to 3 into b, a, d, c; the remaining pairs are independent
            // of each other.
            for (const auto& p : pairs) SwapIndices(uvs, p[0], p[1]);
            mesh->SetUVs(std::move(uvs));
        } else {
            engine::Debug::LogWarning("Box " + gameObject()->name + ": the mesh has fewer than 24 uv entries.");
        }
    }
    mFinishedLoading = true;
    // Recorded so that later images do not swap the coordinates back.
    mMappedUVS = true;
}

void BoxObjectLogic::SwapIndices(std::vector<Vector2>& uvs, int i, int j) {
    // Out-of-range indices are ignored; negatives are ruled out before the cast to an unsigned
    // size.
    if (i < 0 || j < 0 || static_cast<size_t>(std::max(i, j)) >= uvs.size()) return;
    std::swap(uvs[i], uvs[j]);
}

// ---- removal ----

void BoxObjectLogic::ObjectDestroyed() {
    WidthHeightLengthObjectLogic::ObjectDestroyed();
    // If the first download is still running, neither branch applies: the request stays current,
    // and its image is held when it arrives.
    if (mFinishedLoading && !mHeldImage.empty()) {
        // Copied before ReleaseImage, which empties mHeldImage.
        mReleasedOnRemoval = mHeldImage;
        ReleaseImage();
    } else if (mRestorePending) {
        // Removed again before the image came back: its arrival is stale and gives the use back.
        ++mImageRequest;
        // Cleared here because the stale arrival returns before it reaches the line that clears
        // it.
        mRestorePending = false;
        // Remembers the URL again, so that remove, undo, remove, undo still ends with a fresh
        // request.
        mReleasedOnRemoval = mLastImage;
    }
}

void BoxObjectLogic::ObjectRestored() {
    WidthHeightLengthObjectLogic::ObjectRestored();
    if (mReleasedOnRemoval.empty()) return;
    // The coordinates are already mapped: only the shader follows the image again.
    const std::string url = std::move(mReleasedOnRemoval);
    // A moved-from string has no guaranteed content, so it is emptied explicitly; otherwise a
    // later restore could act on it.
    mReleasedOnRemoval.clear();
    // The record was given another image, or none, while the box was away, and that apply has
    // already dealt with it.
    if (url != mLastImage) return;
    mFinishedLoading = false;
    // Set before the request, because the arrival is what clears it.
    mRestorePending = true;
    RequestImage(url, Completion::ShaderOnly);
}

void BoxObjectLogic::OnDestroy() { ReleaseImage(); }

// ---- direct editing ----

void BoxObjectLogic::SwapLengthAndWidth() {
    // This and the two swaps below exchange only the flags for which dimensions are shown; the
    // sizes stay as they are.
    if (auto s = BoxSettings()) std::swap(s->ShowLength, s->ShowWidth);
}
void BoxObjectLogic::SwapLengthAndDepth() {
    if (auto s = BoxSettings()) std::swap(s->ShowLength, s->ShowDepth);
}
void BoxObjectLogic::SwapWidthAndDepth() {
    if (auto s = BoxSettings()) std::swap(s->ShowWidth, s->ShowDepth);
}

void BoxObjectLogic::ApplyScaleChange(const Vector3& scale) {
    transform()->SetLocalScale(scale);
    // The stored bounds do not follow the transform, so they are measured again after each direct
    // resize.
    mObjectBounds = ExtensionMethods::ComputeBounds(gameObject());
}

void BoxObjectLogic::AdjustScale(const Vector3& size, const Vector3& position) {
    auto s = BoxSettings();
    if (!s || mOriginalSize.sqrMagnitude() == 0) return;
    lockSides = true;
    // A zero component means no change: that side keeps the record's size. The same holds for the
    // position components below.
    Vector3 wanted{size.x == 0 ? s->Length : size.x, size.y == 0 ? s->Depth : size.y, size.z == 0 ? s->Width : size.z};
    Vector3 scale{wanted.x / mOriginalSize.x, wanted.y / mOriginalSize.y, wanted.z / mOriginalSize.z};
    // Fixes the z scale at 1 before the record is written, so Width becomes the unscaled width
    // whatever was asked for.
    if (gameObject()->CompareTag("DimensionCube")) scale.z = 1;
    s->Length = mOriginalSize.x * scale.x;
    s->Depth = mOriginalSize.y * scale.y;
    s->Width = mOriginalSize.z * scale.z;
    const Vector3 recordPosition = s->PositionInMeters();
    Vector3 p{position.x == 0 ? recordPosition.x : position.x, position.y == 0 ? recordPosition.y : position.y,
              position.z == 0 ? recordPosition.z : position.z};
    transform()->SetLocalPosition(p);
    s->X = UnitConversion::MetersToFeet(p.x);
    s->Y = UnitConversion::MetersToFeet(p.y);
    // The record's Z runs against the engine's z axis: a local z of 3.048 m is stored as -10 feet.
    s->Z = -UnitConversion::MetersToFeet(p.z);
    ApplyScaleChange(scale);
}

void BoxObjectLogic::AdjustScale(const Vector3& size, bool changePosition) {
    auto s = BoxSettings();
    if (!s || mOriginalSize.sqrMagnitude() == 0) return;
    Vector3 wanted{size.x == 0 ? s->Length : size.x, size.y == 0 ? s->Depth : size.y, size.z == 0 ? s->Width : size.z};
    const Vector3 scale{wanted.x / mOriginalSize.x, wanted.y / mOriginalSize.y, wanted.z / mOriginalSize.z};
    // Read before the new scale is set, since the shift below depends on the difference.
    const Vector3 old = transform()->localScale();
    s->Length = scale.x * mOriginalSize.x;
    s->Depth = scale.y * mOriginalSize.y;
    s->Width = scale.z * mOriginalSize.z;
    if (changePosition) {
        const Vector3 change = scale - old;
        // Moves the centre by half the growth, so one side stays in place. For an unturned mesh
        // one metre wide, an x scale going from 2 to 3 shifts x by 0.5 and keeps the low-x side;
        // on z the sign is reversed and the high-z side stays.
        Vector3 p = transform()->localPosition() + Vector3(change.x / 2, change.y / 2, -change.z / 2);
        transform()->SetLocalPosition(p);
        s->X = UnitConversion::MetersToFeet(p.x);
        s->Y = UnitConversion::MetersToFeet(p.y);
        s->Z = -UnitConversion::MetersToFeet(p.z);
    }
    ApplyScaleChange(scale);
}

void BoxObjectLogic::AdjustRotation(const Vector3& angles) {
    auto s = BoxSettings();
    if (!s || s->Angle > 0) return;
    // The angles go into the record as well, so the next apply gives the same turn; only the
    // default rotation uses the snapped values.
    s->RotationX = angles.x;
    s->Rotation = angles.y;
    s->Angle = angles.z;
    mDefaultRotation = engine::Quaternion::Euler(GetRotation(angles.x), GetRotation(angles.y), GetRotation(angles.z));
    transform()->SetLocalRotation(engine::Quaternion::Euler(angles.x, angles.y, angles.z));
}

void BoxObjectLogic::AdjustWidth(const Vector3& size, const Vector3& position, bool /*negativeWidth*/) {
    auto s = BoxSettings();
    if (!s || mOriginalSize.sqrMagnitude() == 0) return;
    const bool meters = GlobalSettings::currentWorldUnits == EWorldUnit::Meter;
    auto factor = [&](float wanted, float unscaled) {
        // In metres the scale factor itself is rounded; otherwise the size is rounded to whole
        // feet and then divided. With an unscaled size of 2, a wanted 7.4 gives a factor of 4 in
        // metres and 7 / 2 = 3.5 in feet.
        return meters ? std::nearbyint(wanted / unscaled) : std::nearbyint(wanted) / unscaled;
    };
    const Vector3 f{factor(size.x, mOriginalSize.x), factor(size.y, mOriginalSize.y), factor(size.z, mOriginalSize.z)};
    const Vector3 current = transform()->localScale();
    if (f.x == current.x || f.y == current.y || f.z == current.z) return;
    Vector3 scale = current;
    // A factor that came out as zero leaves its side alone, in both the record and the scale, so a
    // tiny wanted size cannot flatten the box.
    if (f.x != 0) s->Length = f.x * mOriginalSize.x, scale.x = f.x;
    if (f.y != 0) s->Depth = f.y * mOriginalSize.y, scale.y = f.y;
    if (f.z != 0) s->Width = f.z * mOriginalSize.z, scale.z = f.z;
    transform()->SetLocalPosition(position);
    s->X = UnitConversion::MetersToFeet(position.x);
    s->Y = UnitConversion::MetersToFeet(position.y);
    s->Z = -UnitConversion::MetersToFeet(position.z);
    ApplyScaleChange(scale);
}
