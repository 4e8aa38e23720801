#pragma once
// A sponsor board that opens a web page in the system browser.
#include <string>

#include "engine/core/Behaviour.h"

class SponsorBoardManager : public engine::Behaviour {
    VQ_TYPE(SponsorBoardManager, engine::Behaviour)

public:
    void LaunchWebpage(const std::string& url);
    static void Register(engine::TypeInfo& type);
};
