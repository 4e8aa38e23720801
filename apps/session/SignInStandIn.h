#pragma once
// Stands in for the attendee at the login menu: with the scripted mouse and
// keyboard it clicks the e-mail field and types, clicks the code field and
// types, presses Validate, and once the panel shows the attendee accepted
// presses Next to the avatar options screen, the buttons the attendee
// chooses there, Next to the enter step and its enter button. A refusal (the X
// marks) or an unavailable web API leaves it at the menu. It finds the
// controls on screen by their object names, as a person finds them by sight,
// and never logs what it types.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ScriptedInput;
} // namespace engine

class SignInStandIn {
public:
    // Object names of the login menu's controls.
    static constexpr const char* kEmailField = "EmailInput";
    static constexpr const char* kCodeField = "CodeInput";
    static constexpr const char* kValidateButton = "ValidateButton";
    static constexpr const char* kNextButton = "NextArrow";
    static constexpr const char* kEnterNextButton = "AvatarNextArrow";
    static constexpr const char* kEnterButton = "EnterButton";
    // Frames the stand-in waits for the panel's verdict before giving up.
    static constexpr int kVerdictFrames = 60 * 60;

    // "EMAIL:CODE", split at the last colon; none when either part is empty.
    static std::optional<SignInStandIn> Parse(const std::string& text);

    // Buttons of the avatar options screen (object names) pressed in order
    // before going on to the enter step.
    void SetAvatarChoices(std::vector<std::string> buttons) { mChoices = std::move(buttons); }

    // Installs the scripted input it types and clicks with.
    void Begin();
    // One step per frame, once the login menu is on screen.
    void Frame();
    bool finished() const { return mStep == Step::Done; }

private:
    enum class Step {
        ClickEmail,
        TypeEmail,
        ClickCode,
        TypeCode,
        ClickValidate,
        AwaitVerdict,
        ClickNext,
        ClickChoices,
        ClickEnterNext,
        ClickEnter,
        Done
    };
    // Presses on the first frame and releases on the next; true once released.
    bool Click(const char* objectName);
    bool Visible(const char* objectName) const;
    void Finish(const std::string& why);

    std::string mEmail, mCode;
    std::vector<std::string> mChoices;
    size_t mChosen = 0;
    engine::ScriptedInput* mInput = nullptr;
    Step mStep = Step::ClickEmail;
    bool mPressed = false;
    int mWaited = 0;
};
