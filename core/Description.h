#pragma once
// The description text of a commanded object; the description lookups of
// Utilities search these components.
#include <string>

#include "engine/core/Component.h"

class Description : public engine::Component {
    VQ_TYPE(Description, engine::Component)

public:
    std::string description;

    static void Register(engine::TypeInfo& type);
};
