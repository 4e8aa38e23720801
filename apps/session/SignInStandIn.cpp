/*
 * Plays the attendee as a state machine that Frame advances by at most one step per call. Begin
 * has to come first, because Frame does nothing without the scripted input. Click spreads a press
 * and its release over two frames, and a step moves on only when Click reports the release. Finish
 * logs the reason and enters Done, after which Frame has no effect.
 */
#include "apps/session/SignInStandIn.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr const char* kUnavailableLabel = "Server unavailable, try again";

} // namespace

std::optional<SignInStandIn> SignInStandIn::Parse(const std::string& text) {
    // Splitting at the last colon lets the e-mail part hold colons but not the code: "a:b:42"
    // gives "a:b" and "42".
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    SignInStandIn person;
    person.mEmail = text.substr(0, colon);
    person.mCode = text.substr(colon + 1);
    return person;
}

void SignInStandIn::Begin() { mInput = &engine::ScriptedInput::Install(); }

bool SignInStandIn::Visible(const char* objectName) const {
    engine::GameObject* object = engine::GameObject::Find(objectName);
    return object && object->activeInHierarchy();
}

bool SignInStandIn::Click(const char* objectName) {
    // The release does not look the object up again, so it still happens when the press itself has
    // hidden or removed the control.
    if (mPressed) {
        mInput->SetMouseButton(0, false);
        mPressed = false;
        return true;
    }
    engine::GameObject* object = engine::GameObject::Find(objectName);
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    // Nothing is pressed here, so the caller stays in its step and tries again on the next frame.
    if (!rect) return false; // not on screen (yet)
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are taken as a diagonal, so their mean is the centre: (100, 40) and (300,
    // 80) give (200, 60).
    mInput->SetMousePosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    mInput->SetMouseButton(0, true);
    mPressed = true;
    return false;
}

void SignInStandIn::Finish(const std::string& why) {
    engine::Debug::Log("Sign-in stand-in: " + why);
    mStep = Step::Done;
}

void SignInStandIn::Frame() {
    if (!mInput || mStep == Step::Done) return;
    switch (mStep) {
    case Step::ClickEmail:
        if (Click(kEmailField)) mStep = Step::TypeEmail;
        break;
    case Step::TypeEmail:
        mInput->Type(mEmail);
        mStep = Step::ClickCode;
        break;
    case Step::ClickCode:
        if (Click(kCodeField)) mStep = Step::TypeCode;
        break;
    case Step::TypeCode:
        mInput->Type(mCode);
        mStep = Step::ClickValidate;
        break;
    case Step::ClickValidate:
        if (Click(kValidateButton)) {
            engine::Debug::Log("Sign-in stand-in: typed the e-mail and the code, pressed Validate");
            mStep = Step::AwaitVerdict;
        }
        break;
    case Step::AwaitVerdict: {
        if (Visible(kNextButton)) {
            engine::Debug::Log(std::string("Sign-in stand-in: accepted; name ") +
                               (Visible("NameCheck") ? "filled" : "not filled") + ", company " +
                               (Visible("CompanyCheck") ? "filled" : "not filled"));
            mStep = Step::ClickNext;
            break;
        }
        if (Visible("EmailX") || Visible("KeyX")) {
            Finish("the credentials were refused; staying at the menu");
            break;
        }
        engine::GameObject* label = engine::GameObject::Find("ValidateButton/Text");
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        // The label must equal the constant exactly; other text counts as no verdict yet.
        if (text && text->text == kUnavailableLabel) {
            Finish("the web API is unavailable; staying at the menu");
            break;
        }
        // With a limit of 3600, the 3601st frame without a verdict ends the wait.
        if (++mWaited > kVerdictFrames) Finish("no verdict from the sign-in panel; staying at the menu");
        break;
    }
    case Step::ClickNext:
        if (Click(kNextButton)) mStep = Step::ClickChoices;
        break;
    case Step::ClickChoices:
        // Also the way through when no choices were given: the step then passes straight on.
        if (mChosen == mChoices.size()) {
            mStep = Step::ClickEnterNext;
            break;
        }
        // Visibility matters only before a press. With the button held, the check is skipped so
        // that Click can release it even if the choice has vanished.
        if (!mPressed && !Visible(mChoices[mChosen].c_str())) {
            if (++mWaited > kVerdictFrames) Finish("no \"" + mChoices[mChosen] + "\" on the avatar options screen");
            break;
        }
        if (Click(mChoices[mChosen].c_str())) {
            engine::Debug::Log("Sign-in stand-in: chose " + mChoices[mChosen]);
            ++mChosen;
            // The next choice gets the full waiting time of its own.
            mWaited = 0;
        }
        break;
    case Step::ClickEnterNext:
        if (Click(kEnterNextButton)) mStep = Step::ClickEnter;
        break;
    case Step::ClickEnter:
        if (Click(kEnterButton)) Finish("pressed Enter");
        break;
    case Step::Done:
        break;
    }
}
