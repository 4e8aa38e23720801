#pragma once
// Development tool: when created, converts the script-literal lines of
// "Ixo/Resources/commands.txt" (read-only data folder) into page-form lines and
// writes them, one per line, to "EngineCommands.txt" in the persistent data folder.
#include "engine/core/Behaviour.h"

class CommandLineConverter : public engine::Behaviour {
    VQ_TYPE(CommandLineConverter, engine::Behaviour)

public:
    void Awake() override;

    static constexpr const char* kSource = "Ixo/Resources/commands.txt";
    static constexpr const char* kTarget = "EngineCommands.txt";
};
