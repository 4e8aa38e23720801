#pragma once
// The sun's shadows: a depth map seen along a directional light, fitted to
// the bounds of what is drawn and made on the CPU, so both backends of the
// offscreen renderer test against the same texels.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

class ShadowMap {
public:
    static constexpr int kSize = 2048;

    // Starts a map along `direction` (towards the scene) covering `area`.
    void Begin(const Vector3& direction, const Bounds& area);
    // A triangle in world space casts a shadow.
    void Cast(const Vector3& a, const Vector3& b, const Vector3& c);
    // 1 where the sun reaches `p` (on a surface facing `normal`), 0 in shadow.
    float Lit(const Vector3& p, const Vector3& normal) const;

    // World to (texel u, texel v in 0..1, metres along the light from the map's near side).
    const Matrix4x4& worldToMap() const { return toMap_; }
    // Metres along the light, per texel, row by row from v = 0.
    const std::vector<float>& depths() const { return depths_; }
    // How far a receiving point is moved along its normal and towards the light, in metres.
    float normalOffset() const { return normalOffset_; }
    float bias() const { return bias_; }

    // What the map was made from (light, area and casters), as the caller
    // fingerprints them; 0 before the first map.
    std::uint64_t madeFrom() const { return madeFrom_; }
    void SetMadeFrom(std::uint64_t fingerprint) { madeFrom_ = fingerprint; }
    // New with every Begin in the process, so a copy of the depths kept
    // elsewhere (a GL texture) knows when it is stale.
    std::uint64_t generation() const { return generation_; }

private:
    Matrix4x4 toMap_;
    std::vector<float> depths_;
    float normalOffset_ = 0.0f, bias_ = 0.0f;
    std::uint64_t madeFrom_ = 0, generation_ = 0;
};

} // namespace engine::detail
