#pragma once
// JSON forms of vectors and rotations. None converts units; the JSON side's Z
// axis points the other way from the scene's.
#include "engine/io/Record.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct SerializableVector2 : engine::Record {
    float x = 0;
    float y = 0;

    SerializableVector2() = default;
    SerializableVector2(float x_, float y_) : x(x_), y(y_) {}

    VQ_RECORD(SerializableVector2, engine::Record)
    static void Fields(engine::RecordFields<SerializableVector2>& f) {
        f.Field("x", &SerializableVector2::x).Field("y", &SerializableVector2::y);
    }
};

struct SerializableVector3 : engine::Record {
    float X = 0;
    float Y = 0;
    float Z = 0;

    SerializableVector3() = default;
    SerializableVector3(float x, float y, float z) : X(x), Y(y), Z(z) {}

    // Scene vector (X, Y, -Z).
    engine::Vector3 ToNative() const { return {X, Y, -Z}; }

    VQ_RECORD(SerializableVector3, engine::Record)
    static void Fields(engine::RecordFields<SerializableVector3>& f) {
        f.Field("X", &SerializableVector3::X).Field("Y", &SerializableVector3::Y).Field("Z", &SerializableVector3::Z);
    }
};

// MatrixNum holds the w of a rotation; offsets use the record as a plain 3-vector.
struct SerializableQuaternion : engine::Record {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float MatrixNum = 0;

    SerializableQuaternion() = default;
    SerializableQuaternion(float x, float y, float z, float w) : X(x), Y(y), Z(z), MatrixNum(w) {}

    // (X, Y, Z), with Z negated when invert is set.
    engine::Vector3 ToRawVector3(bool invert) const { return {X, Y, invert ? -Z : Z}; }
    // Degrees: (atan(X / sqrt(Y²+Z²)), atan(Y / sqrt(X²+Z²)), atan(Z / sqrt(X²+Y²))).
    engine::Vector3 ToEulerAngles() const;

    VQ_RECORD(SerializableQuaternion, engine::Record)
    static void Fields(engine::RecordFields<SerializableQuaternion>& f) {
        f.Field("X", &SerializableQuaternion::X)
            .Field("Y", &SerializableQuaternion::Y)
            .Field("Z", &SerializableQuaternion::Z)
            .Field("MatrixNum", &SerializableQuaternion::MatrixNum);
    }
};
