/*
 * Finds a built-in rigging template by testing each template's name against a bundle address,
 * ignoring case. Awake publishes the component through LastCreated, and Instance reads it back
 * from there.
 */
#include "planning/rigging/EmbeddedRigging.h"

#include <algorithm>
#include <cctype>

#include "core/LastCreated.h"

VQ_DEFINE_TYPE(EmbeddedRigging)

void EmbeddedRigging::Register(engine::TypeInfo&) {}

EmbeddedRigging* EmbeddedRigging::Instance() { return LastCreated<EmbeddedRigging>::Get(); }

void EmbeddedRigging::Awake() { LastCreated<EmbeddedRigging>::Set(this); }

namespace {
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
} // namespace

engine::GameObject* EmbeddedRigging::GetRigging(std::string_view bundleAddress) const {
    const std::string address = Lower(bundleAddress);
    for (const auto& prefab : embeddedPrefabs) {
        engine::GameObject* model = prefab.get();
        if (!model) continue;
        // A template named "Hook" matches any address containing "hook.engine3d". This is a
        // substring test, so "bighook.engine3d" matches it too and the list order decides.
        if (address.find(Lower(model->name) + ".engine3d") != std::string::npos) return model;
    }
    return nullptr;
}
