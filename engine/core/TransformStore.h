#pragma once
// The poses of every transform, one slot each, in arrays by field: what a
// pose update reads and writes lies packed together instead of spread over
// the transforms' own objects. Slots are kept in hierarchy order (a parent
// before its children, a subtree's slots together) by compacting at the end
// of a frame in which the hierarchy changed, so one forward pass brings every
// world pose up to date and a rig's bones share cache lines.
//
// Slot indices move when the store compacts: a Transform finds its slot
// through its own index, which the store keeps up to date. A solver may keep a
// table of its bones' slots only while layoutSerial() keeps the value it was
// built at.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;
struct Matrix4x4;

// The top three rows of an affine local-to-world matrix.
struct Affine3x4 {
    float m[3][4];
};

class TransformStore {
public:
    static TransformStore& Instance() {
        static TransformStore* store = new TransformStore(); // outlives every transform, static ones included
        return *store;
    }

    // A fresh root slot at the end, with the identity pose, dirty.
    int Add(Transform* owner);
    void Remove(int slot);

    // Hierarchy links; the caller keeps its own ordered child list.
    void Link(int parent, int child);
    void Unlink(int child);

    // Marks the slot and its clean descendants dirty and stamped; forced, the
    // walk goes down even from a slot that is dirty already (after re-parenting).
    void MarkDirty(int slot, bool force = false) {
        // Only the slot's own local pose or link changes here.
        localStamp_[slot] = ++nextLocalStamp_;
        // A dirty slot's descendants are dirty already.
        changed_[slot] = 1;
        if (dirty_[slot] && !force)
            stamp_[slot] = nextStamp_++;
        else
            MarkSubtree(slot);
    }
    // Brings the slot's world pose up to date. While most poses are stale (a
    // frame that turned most bones before reading any) the first read brings
    // them all up to date in one pass in slot order, instead of walking a
    // chain of ancestors per read: the results are the same either way.
    void Recompute(int slot) {
        if (dirty_[slot]) {
            if (dirtyCount_ >= kBatchMin && dirtyCount_ * kBatchShare >= live_ * (kBatchShare - 1))
                UpdateAll();
            else
                RecomputeChain(slot);
        }
    }
    // Brings every dirty world pose up to date in one pass when the slots are
    // in hierarchy order (otherwise one walk per dirty slot).
    void UpdateAll();
    int dirtyCount() const { return dirtyCount_; }
    // Puts the slots back in hierarchy order without holes once creating,
    // destroying or re-parenting disturbed enough of it to pay for the pass.
    void CompactIfNeeded();

    // Changes whenever the slot's world pose (or scale) may have. A slot that
    // is dirty already keeps its stamp when an ancestor moves again, so a
    // reader takes the stamp together with reading the pose.
    uint32_t stamp(int slot) const { return stamp_[slot]; }
    // Changes whenever the slot's own local pose or parent link may have, and
    // only then: a reader compares the values along a chain of slots to know
    // whether the chain's poses relative to its top moved. 64 bits: it never
    // wraps, so a newer value is always larger.
    uint64_t localStamp(int slot) const { return localStamp_[slot]; }
    // The newest local stamp among the slot's descendants, by one scan of its
    // run of slots; false while the runs are not known (after the hierarchy
    // changed, until the next compaction).
    bool NewestLocalStampBelow(int slot, uint64_t& newest) const {
        if (!rangesValid_) return false;
        uint64_t n = 0;
        for (int s = slot + 1, end = end_[slot]; s < end; ++s) n = localStamp_[s] > n ? localStamp_[s] : n;
        newest = n;
        return true;
    }
    // The newest local stamp given out: while it holds, no slot's local pose
    // or link changed and no slot was added.
    uint64_t newestLocalStamp() const { return nextLocalStamp_; }
    // Bumped whenever a parent link changes anywhere.
    uint32_t hierarchySerial() const { return hierarchySerial_; }
    // Bumped whenever a slot may have moved or been freed (compaction, a
    // transform destroyed) and whenever a TransformLink is set: a table of
    // slots found through links is valid while this keeps its value.
    uint32_t layoutSerial() const { return layoutSerial_; }
    void LinkSet() { ++layoutSerial_; }
    bool ordered() const { return ordered_; }
    int size() const { return static_cast<int>(owner_.size()); }

    // ---- the arrays (by slot) ----
    Vector3& localPosition(int s) { return localPosition_[s]; }
    Quaternion& localRotation(int s) { return localRotation_[s]; }
    Vector3& localScale(int s) { return localScale_[s]; }
    const Affine3x4& world(int s) const { return world_[s]; }
    const Quaternion& worldRotation(int s) const { return worldRotation_[s]; }
    const Vector3& worldScale(int s) const { return worldScale_[s]; }
    int parent(int s) const { return parent_[s]; }
    Transform* owner(int s) const { return owner_[s]; }
    bool dirty(int s) const { return dirty_[s] != 0; }
    bool changed(int s) const { return changed_[s] != 0; }
    void SetChanged(int s, bool value) { changed_[s] = value ? 1 : 0; }

    // ---- pose writes by slot (Transform's own go through these) ----
    // Writing the value already held (bit for bit) changes nothing.
    void SetLocalRotation(int s, const Quaternion& value);
    // The parent's world rotation brought up to date first.
    void SetRotation(int s, const Quaternion& value);

private:
    void MarkSubtree(int slot);
    void RecomputeChain(int slot);
    [[gnu::always_inline]] inline void Compose(int slot);
    void Compact();
    void Emit(int slot, std::vector<int>& order) const;

    std::vector<Vector3> localPosition_;
    std::vector<Quaternion> localRotation_;
    std::vector<Vector3> localScale_;
    std::vector<Affine3x4> world_;
    std::vector<Quaternion> worldRotation_;
    // The parents' scales times its own, so reading it walks no ancestors.
    std::vector<Vector3> worldScale_;
    std::vector<int> parent_;
    std::vector<int> firstChild_;
    std::vector<int> nextSibling_;
    // One past the slot's last descendant while rangesValid_: after a
    // compaction every subtree is one run of slots.
    std::vector<int> end_;
    std::vector<uint8_t> dirty_;
    std::vector<uint8_t> changed_; // Transform::hasChanged
    std::vector<uint32_t> stamp_;
    std::vector<uint64_t> localStamp_;
    std::vector<Transform*> owner_; // null: a free slot

    // The one pass only while at least three quarters are stale: with fewer,
    // the stale poses are mostly moved again before anyone reads them (a
    // crowd's solvers turn each rig's bones in turn), and the pass would
    // compute them for nothing.
    static constexpr int kBatchMin = 256;
    static constexpr int kBatchShare = 4;

    int live_ = 0;
    int dirtyCount_ = 0; // live slots whose world pose is stale
    uint32_t nextStamp_ = 1;
    uint64_t nextLocalStamp_ = 0;
    uint32_t hierarchySerial_ = 0;
    uint32_t layoutSerial_ = 0;
    bool ordered_ = true;     // every parent's slot before its children's
    bool rangesValid_ = true; // no link changed since the last compaction
    int disturbed_ = 0;       // slots freed or re-linked since the last compaction
    std::vector<int> scratch_;
};

inline void TransformStore::SetLocalRotation(int s, const Quaternion& value) {
    Quaternion& held = localRotation_[s];
    if (std::memcmp(&value, &held, sizeof(Quaternion)) == 0) return;
    held = value;
    MarkDirty(s);
}

inline void TransformStore::SetRotation(int s, const Quaternion& value) {
    const int p = parent_[s];
    if (p < 0) return SetLocalRotation(s, value);
    Recompute(p);
    SetLocalRotation(s, Quaternion::Inverse(worldRotation_[p]) * value);
}

} // namespace engine
