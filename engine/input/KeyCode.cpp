/*
 * Translates between key codes and their two text forms through one table, built on first use and
 * constant afterwards. The table's constructor enters each key once, filling two arrays indexed by
 * code and two maps keyed by text, so both directions draw on the same entries. A text with no
 * entry gives an empty optional, and a code with no entry gives an empty view.
 */
#include "engine/input/KeyCode.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

struct KeyNames {
    std::vector<std::string> input, enumName;
    std::map<std::string, KeyCode, std::less<>> byInput, byEnum;

    // The arrays take copies first because the maps then take the strings by move; the other way
    // round the arrays would store moved-from text. The index is unchecked, so a code must lie
    // below kKeyCodeLimit.
    void Add(KeyCode code, std::string inputName, std::string enumText) {
        auto i = static_cast<size_t>(code);
        input[i] = inputName;
        enumName[i] = enumText;
        byInput.emplace(std::move(inputName), code);
        byEnum.emplace(std::move(enumText), code);
    }

    KeyNames() : input(kKeyCodeLimit), enumName(kKeyCodeLimit) {
        Add(KeyCode::Backspace, "backspace", "Backspace");
        Add(KeyCode::Tab, "tab", "Tab");
        Add(KeyCode::Return, "return", "Return");
        Add(KeyCode::Escape, "escape", "Escape");
        Add(KeyCode::Space, "space", "Space");
        Add(KeyCode::Delete, "delete", "Delete");
        for (int d = 0; d <= 9; ++d)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d), std::to_string(d),
                "Alpha" + std::to_string(d));
        // Letter codes are the lowercase ASCII values: 'c' is 99, which is KeyCode::C, entered as
        // "c" and "C".
        for (char c = 'a'; c <= 'z'; ++c)
            Add(static_cast<KeyCode>(c), std::string(1, c), std::string(1, static_cast<char>(c - 'a' + 'A')));
        const char* arrows[][2] = {{"up", "UpArrow"},     {"down", "DownArrow"}, {"right", "RightArrow"},
                                   {"left", "LeftArrow"}, {"insert", "Insert"},  {"home", "Home"},
                                   {"end", "End"},        {"page up", "PageUp"}, {"page down", "PageDown"}};
        // The rows must keep the enum's order from UpArrow on: row 4, "insert", gets 273 + 4 =
        // 277, which is Insert.
        for (int i = 0; i < 9; ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::UpArrow) + i), arrows[i][0], arrows[i][1]);
        for (int f = 1; f <= 12; ++f)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1), "f" + std::to_string(f),
                "F" + std::to_string(f));
        const char* mods[][2] = {{"right shift", "RightShift"},  {"left shift", "LeftShift"},
                                 {"right ctrl", "RightControl"}, {"left ctrl", "LeftControl"},
                                 {"right alt", "RightAlt"},      {"left alt", "LeftAlt"}};
        for (int i = 0; i < 6; ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::RightShift) + i), mods[i][0], mods[i][1]);
        for (int m = 0; m <= 6; ++m) Add(MouseButton(m), "mouse " + std::to_string(m), "Mouse" + std::to_string(m));
        // Joystick 0 means any joystick, so its names carry no joystick number. Joystick 2 button
        // 17 gets 330 + 2 * 20 + 17 = 387.
        for (int j = 0; j <= kJoysticks; ++j)
            for (int b = 0; b < kJoystickButtons; ++b) {
                std::string n = std::to_string(b);
                if (j == 0)
                    Add(JoystickButton(0, b), "joystick button " + n, "JoystickButton" + n);
                else
                    Add(JoystickButton(j, b), "joystick " + std::to_string(j) + " button " + n,
                        "Joystick" + std::to_string(j) + "Button" + n);
            }
    }
};

const KeyNames& Names() {
    static const KeyNames names;
    return names;
}

std::string_view NameAt(const std::vector<std::string>& table, KeyCode code) {
    auto i = static_cast<int>(code);
    // A KeyCode can be cast from any integer, so the range is checked before indexing.
    if (i <= 0 || i >= kKeyCodeLimit) return {};
    return table[static_cast<size_t>(i)];
}

} // namespace

std::optional<KeyCode> KeyCodeFromInputName(std::string_view name) {
    auto& n = Names();
    if (auto it = n.byInput.find(name); it != n.byInput.end()) return it->second;
    return std::nullopt;
}

std::optional<KeyCode> KeyCodeFromEnumName(std::string_view name) {
    auto& n = Names();
    if (auto it = n.byEnum.find(name); it != n.byEnum.end()) return it->second;
    return std::nullopt;
}

std::string_view InputName(KeyCode code) { return NameAt(Names().input, code); }
std::string_view EnumName(KeyCode code) { return NameAt(Names().enumName, code); }

} // namespace engine
