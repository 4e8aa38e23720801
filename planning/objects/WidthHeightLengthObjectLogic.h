#pragma once
// The base of the kinds measured by length, width and depth (box, line, group,
// model): the dimension label points and the choice of the label side nearest
// to the start camera.
#include <string_view>
#include <vector>

#include "planning/objects/BasicObjectLogic.h"

class WidthHeightLengthObjectLogic : public BasicObjectLogic {
    VQ_TYPE(WidthHeightLengthObjectLogic, BasicObjectLogic)

public:
    enum class ObjectSide {
        Front = 0,
        Back = 1,
        Left = 2,
        Right = 3,
        FrontRight = 4,
        FrontLeft = 5,
        BackRight = 6,
        BackLeft = 7
    };

    static constexpr const char* kWidth = "width";
    static constexpr const char* kLength = "length";
    static constexpr const char* kDepth = "depth";
    static constexpr float kDimensionLabelOffset = 2.0f;

    virtual bool ShowDepth() const { return false; }
    virtual bool ShowLength() const { return false; }
    virtual bool ShowWidth() const { return false; }
    // The point is one of the length points and one of the depth points.
    virtual bool HeightIntersect(const engine::Vector3& point) const;
    // Whether the dimension's label point is the candidate nearest to the start camera.
    virtual bool IsClosestPoint(std::string_view dimension, const engine::Vector3& point);
    // The entry of boxSides nearest to the start camera; boxSides must not be empty.
    virtual engine::Vector3 FindClosestPoint(bool checkHeight);

    bool LockSides() const { return lockSides; }

    engine::Vector3 offset{0.0f, -0.1f, 0.0f};
    engine::Vector3 widthPoint, depthPoint, lengthPoint;
    ObjectSide widthSide = ObjectSide::Front, depthSide = ObjectSide::Front, lengthSide = ObjectSide::Front;
    engine::Vector3 depthPoints[2], widthPoints[2], lengthPoints[2];
    std::vector<engine::Vector3> sideList;
    std::vector<engine::Vector3> boxSides;
    std::vector<float> distances;

protected:
    bool lockSides = false;
};
