#include "engine/core/TransformStore.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// out = parent × TRS(position, rotation, scale) for affine matrices.
[[gnu::always_inline]] inline void ComposeWorld(Affine3x4& out, const Affine3x4* parent, const Vector3& p,
                                                const Quaternion& q, const Vector3& s) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    const float local[3][4] = {{(1.0f - (yy + zz)) * s.x, (xy - wz) * s.y, (xz + wy) * s.z, p.x},
                               {(xy + wz) * s.x, (1.0f - (xx + zz)) * s.y, (yz - wx) * s.z, p.y},
                               {(xz - wy) * s.x, (yz + wx) * s.y, (1.0f - (xx + yy)) * s.z, p.z}};
    if (!parent) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) out.m[r][c] = local[r][c];
        return;
    }
    float a[3][4]; // a copy: the compiler cannot tell that out is another slot
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) a[r][c] = parent->m[r][c];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out.m[r][c] = a[r][0] * local[0][c] + a[r][1] * local[1][c] + a[r][2] * local[2][c];
        out.m[r][3] = a[r][0] * local[0][3] + a[r][1] * local[1][3] + a[r][2] * local[2][3] + a[r][3];
    }
}

constexpr Affine3x4 kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

template <class T>
void Gather(std::vector<T>& values, const std::vector<int>& order) {
    std::vector<T> out;
    out.reserve(order.size());
    for (int old : order) out.push_back(values[old]);
    values.swap(out);
}

} // namespace

int TransformStore::Add(Transform* owner) {
    // Without frame ends (tools, tests) holes would pile up.
    const int holes = size() - live_;
    if (holes > 4096 && holes > live_) Compact();
    const int s = size();
    localPosition_.push_back(Vector3::zero);
    localRotation_.push_back(Quaternion::identity);
    localScale_.push_back(Vector3::one);
    world_.push_back(kIdentity);
    worldRotation_.push_back(Quaternion::identity);
    worldScale_.push_back(Vector3::one);
    parent_.push_back(-1);
    firstChild_.push_back(-1);
    nextSibling_.push_back(-1);
    end_.push_back(s + 1);
    dirty_.push_back(1);
    changed_.push_back(1);
    stamp_.push_back(nextStamp_++);
    localStamp_.push_back(++nextLocalStamp_);
    owner_.push_back(owner);
    ++live_;
    ++dirtyCount_;
    return s;
}

void TransformStore::Remove(int slot) {
    if (parent_[slot] >= 0) Unlink(slot);
    // Children still linked are removed with it (a tree goes whole); unhook them.
    for (int c = firstChild_[slot]; c >= 0;) {
        int next = nextSibling_[c];
        parent_[c] = -1;
        nextSibling_[c] = -1;
        c = next;
    }
    firstChild_[slot] = -1;
    owner_[slot] = nullptr;
    dirtyCount_ -= dirty_[slot];
    dirty_[slot] = 0; // a free slot is never recomputed
    --live_;
    ++disturbed_;
    ++layoutSerial_;
    if (live_ == 0) {
        // Nothing left to keep in order: start over at the front.
        localPosition_.clear();
        localRotation_.clear();
        localScale_.clear();
        world_.clear();
        worldRotation_.clear();
        worldScale_.clear();
        parent_.clear();
        firstChild_.clear();
        nextSibling_.clear();
        end_.clear();
        dirty_.clear();
        changed_.clear();
        stamp_.clear();
        localStamp_.clear();
        owner_.clear();
        dirtyCount_ = 0;
        ordered_ = true;
        rangesValid_ = true;
        disturbed_ = 0;
    }
}

void TransformStore::Link(int parent, int child) {
    parent_[child] = parent;
    localStamp_[child] = ++nextLocalStamp_;
    nextSibling_[child] = firstChild_[parent];
    firstChild_[parent] = child;
    ++hierarchySerial_;
    rangesValid_ = false;
    if (parent > child) ordered_ = false;
    ++disturbed_;
}

void TransformStore::Unlink(int child) {
    int parent = parent_[child];
    if (parent < 0) return;
    for (int* link = &firstChild_[parent]; *link >= 0; link = &nextSibling_[*link])
        if (*link == child) {
            *link = nextSibling_[child];
            break;
        }
    parent_[child] = -1;
    localStamp_[child] = ++nextLocalStamp_;
    nextSibling_[child] = -1;
    ++hierarchySerial_;
    rangesValid_ = false;
    ++disturbed_;
}

void TransformStore::MarkSubtree(int slot) {
    const uint32_t stamp = nextStamp_++;
    if (rangesValid_) {
        // The subtree is one run of slots; its dirty slots take the new stamp
        // too, which only tells a reader once more that they may have moved.
        for (int s = slot, end = end_[slot]; s < end; ++s) {
            dirtyCount_ += 1 - dirty_[s];
            dirty_[s] = 1;
            changed_[s] = 1;
            stamp_[s] = stamp;
        }
        return;
    }
    // The stack holds the clean descendants still to mark.
    scratch_.clear();
    scratch_.push_back(slot);
    while (!scratch_.empty()) {
        int s = scratch_.back();
        scratch_.pop_back();
        dirtyCount_ += 1 - dirty_[s];
        dirty_[s] = 1;
        changed_[s] = 1;
        stamp_[s] = stamp;
        for (int c = firstChild_[s]; c >= 0; c = nextSibling_[c])
            if (!dirty_[c]) scratch_.push_back(c);
    }
}

inline void TransformStore::Compose(int s) {
    const int p = parent_[s];
    if (p >= 0) {
        ComposeWorld(world_[s], &world_[p], localPosition_[s], localRotation_[s], localScale_[s]);
        worldRotation_[s] = worldRotation_[p] * localRotation_[s];
        worldScale_[s] = Vector3::Scale(worldScale_[p], localScale_[s]);
    } else {
        ComposeWorld(world_[s], nullptr, localPosition_[s], localRotation_[s], localScale_[s]);
        worldRotation_[s] = localRotation_[s];
        worldScale_[s] = localScale_[s];
    }
    dirtyCount_ -= dirty_[s];
    dirty_[s] = 0;
}

void TransformStore::RecomputeChain(int slot) {
    // The topmost dirty ancestor first, then down to the slot.
    int top = slot;
    int depth = 0;
    while (parent_[top] >= 0 && dirty_[parent_[top]]) {
        top = parent_[top];
        ++depth;
    }
    if (depth == 0) {
        Compose(slot);
        return;
    }
    const size_t base = scratch_.size(); // MarkDirty leaves it empty; keep any caller's entries
    for (int s = slot; s != parent_[top]; s = parent_[s]) scratch_.push_back(s);
    for (size_t i = scratch_.size(); i-- > base;) Compose(scratch_[i]);
    scratch_.resize(base);
}

void TransformStore::UpdateAll() {
    // Free slots are never dirty.
    const int n = size();
    if (!ordered_) {
        for (int s = 0; s < n && dirtyCount_ > 0; ++s)
            if (dirty_[s]) RecomputeChain(s);
        return;
    }
    for (int s = 0; s < n && dirtyCount_ > 0; ++s)
        if (dirty_[s]) Compose(s);
}

void TransformStore::CompactIfNeeded() {
    // Compacting walks every slot: worth it once a sixteenth of them were
    // disturbed; small stores compact whenever anything changed.
    if (disturbed_ > 0 && (disturbed_ * 16 >= live_ || live_ < 4096)) Compact();
}

void TransformStore::Compact() {
    std::vector<int> order;
    order.reserve(live_);
    const int n = size();
    for (int s = 0; s < n; ++s)
        if (owner_[s] && parent_[s] < 0) Emit(s, order);
    std::vector<int> remap(n, -1);
    for (int k = 0; k < static_cast<int>(order.size()); ++k) remap[order[k]] = k;
    Gather(localPosition_, order);
    Gather(localRotation_, order);
    Gather(localScale_, order);
    Gather(world_, order);
    Gather(worldRotation_, order);
    Gather(worldScale_, order);
    Gather(parent_, order);
    Gather(firstChild_, order);
    Gather(nextSibling_, order);
    Gather(end_, order);
    Gather(dirty_, order);
    Gather(changed_, order);
    Gather(stamp_, order);
    Gather(localStamp_, order);
    Gather(owner_, order);
    auto to = [&](int old) { return old < 0 ? -1 : remap[old]; };
    for (size_t k = 0; k < order.size(); ++k) {
        parent_[k] = to(parent_[k]);
        firstChild_[k] = to(firstChild_[k]);
        nextSibling_[k] = to(nextSibling_[k]);
        owner_[k]->slot_ = static_cast<int>(k);
    }
    // In pre-order a subtree ends where its last descendant's run ends.
    for (size_t k = 0; k < order.size(); ++k) end_[k] = static_cast<int>(k) + 1;
    for (size_t k = order.size(); k-- > 0;)
        if (parent_[k] >= 0) end_[parent_[k]] = std::max(end_[parent_[k]], end_[k]);
    live_ = static_cast<int>(order.size());
    ++layoutSerial_;
    ordered_ = true;
    rangesValid_ = true;
    disturbed_ = 0;
}

// Pre-order, children in their sibling order, without recursion (chains can be deep).
void TransformStore::Emit(int root, std::vector<int>& order) const {
    std::vector<int> stack{root};
    while (!stack.empty()) {
        int s = stack.back();
        stack.pop_back();
        order.push_back(s);
        // The list runs newest first; pushed in that order they pop oldest first.
        for (int c = firstChild_[s]; c >= 0; c = nextSibling_[c]) stack.push_back(c);
    }
}

} // namespace engine
