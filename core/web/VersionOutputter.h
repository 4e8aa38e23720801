#pragma once
// Tells the hosting page's console which version runs, when it starts.
#include <string>

#include "engine/core/Behaviour.h"

class VersionOutputter : public engine::Behaviour {
    VQ_TYPE(VersionOutputter, engine::Behaviour)

public:
    void Start() override;
    // The script evaluated in the page.
    static std::string VersionScript(std::string_view versionNumber);

    std::string versionNumber = "0.0.1";
    static void Register(engine::TypeInfo& type);
};
