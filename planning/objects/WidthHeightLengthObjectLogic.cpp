/*
 * Decides which side of a box lies nearest the start camera, for its dimension labels.
 * IsClosestPoint treats the bounds and label points as unturned and turns each result by the
 * object's real rotation before comparing distances. FindClosestPoint picks from boxSides as its
 * users filled it. Bounds and label points must be set beforehand.
 */
#include "planning/objects/WidthHeightLengthObjectLogic.h"

#include "core/ExtensionMethods.h"

VQ_DEFINE_TYPE(WidthHeightLengthObjectLogic)

using engine::Vector3;

bool WidthHeightLengthObjectLogic::HeightIntersect(const Vector3& point) const {
    const bool onLength = point == lengthPoints[0] || point == lengthPoints[1];
    const bool onDepth = point == depthPoints[0] || point == depthPoints[1];
    return onLength && onDepth;
}

bool WidthHeightLengthObjectLogic::IsClosestPoint(std::string_view dimension, const Vector3& point) {
    (void)point;
    sideList.clear();
    const Vector3 eye = StartCameraPosition();
    engine::Transform* t = transform();
    // The real rotation is kept in a member that the lambda below also reads; no path returns
    // before it is put back at the end.
    mGoodRotation = t->rotation();
    t->SetRotation(mDefaultRotation);
    const engine::Bounds& b = mObjectBounds;
    const Vector3 pivot = t->position();
    auto turned = [&](const Vector3& p) { return ExtensionMethods::RotateAround(p, pivot, mGoodRotation); };
    using E = ExtensionMethods;
    Vector3 candidate = Vector3::zero;
    if (dimension == kWidth) {
        const Vector3 bottoms[] = {E::BottomBackRight(b), E::BottomBackLeft(b), E::BottomFrontLeft(b),
                                   E::BottomFrontRight(b)};
        const Vector3 tops[] = {E::TopBackRight(b), E::TopBackLeft(b), E::TopFrontLeft(b), E::TopFrontRight(b)};
        // Width is measured on the upright edges, so the candidates are their middles. An edge
        // whose bottom corner is both a length point and a depth point is left out.
        for (int i = 0; i < 4; ++i)
            if (!HeightIntersect(bottoms[i])) sideList.push_back(turned(ComputeMiddleOfVectors(bottoms[i], tops[i])));
        candidate = ComputeMiddleOfVectors(widthPoints[0], widthPoints[1]);
    } else if (dimension == kLength) {
        sideList.push_back(turned(ComputeMiddleOfVectors(E::BottomFrontRight(b), E::BottomFrontLeft(b))));
        sideList.push_back(turned(ComputeMiddleOfVectors(E::BottomBackRight(b), E::BottomBackLeft(b))));
        candidate = ComputeMiddleOfVectors(lengthPoints[0], lengthPoints[1]);
    } else if (dimension == kDepth) {
        sideList.push_back(turned(ComputeMiddleOfVectors(E::BottomBackRight(b), E::BottomFrontRight(b))));
        sideList.push_back(turned(ComputeMiddleOfVectors(E::BottomBackLeft(b), E::BottomFrontLeft(b))));
        candidate = ComputeMiddleOfVectors(depthPoints[0], depthPoints[1]);
    }
    // Turned like the side entries, so that the equality test and the distances below compare
    // points in the same pose.
    candidate = turned(candidate);
    const float own = Vector3::Distance(candidate, eye);
    // An unknown dimension leaves sideList empty, and the answer is then true.
    bool closest = true;
    // Only a strictly nearer side counts: with the label at 5, sides at 5 and 7 keep it closest,
    // while one at 4 does not.
    for (const Vector3& p : sideList)
        if (!(p == candidate) && Vector3::Distance(p, eye) < own) closest = false;
    t->SetRotation(mGoodRotation);
    return closest;
}

Vector3 WidthHeightLengthObjectLogic::FindClosestPoint(bool checkHeight) {
    using E = ExtensionMethods;
    if (checkHeight) {
        const engine::Bounds& b = mObjectBounds;
        const Vector3 corners[] = {E::BottomBackRight(b), E::BottomBackLeft(b), E::BottomFrontLeft(b),
                                   E::BottomFrontRight(b)};
        for (size_t i = 0; i < 4; ++i)
            if (HeightIntersect(corners[i]) && boxSides.size() > i) boxSides.erase(boxSides.begin() + i);
    }
    // Keeps the search from reading entry 0 of an empty list; the zero vector returned is then no
    // real side.
    if (boxSides.empty()) return Vector3::zero;
    const Vector3 eye = StartCameraPosition();
    size_t best = 0;
    // On equal distances the earlier entry wins.
    for (size_t i = 1; i < boxSides.size(); ++i)
        if (Vector3::Distance(boxSides[i], eye) < Vector3::Distance(boxSides[best], eye)) best = i;
    return boxSides[best];
}
