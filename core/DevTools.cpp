/*
 * Small development behaviours, independent of each other. One polls the game pad each frame,
 * drives the local avatar through its movement interface and echoes the pressed buttons. Another
 * repaints a list of images each frame from a colour list, and a third writes a log line when
 * called. The rest only have their types defined here.
 */
#include "core/DevTools.h"

#include <string>

#include "core/services/NeighbourServices.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(DebuggerScript)
VQ_DEFINE_TYPE(ForceInEditor)
VQ_DEFINE_TYPE(Hit)
VQ_DEFINE_TYPE(NewBehaviourScript)
VQ_DEFINE_TYPE(HoldTransform)
VQ_DEFINE_TYPE(Windows8Fix)
VQ_DEFINE_TYPE(PCBuildManager)
VQ_DEFINE_TYPE(ServerInputController)

void DebuggerScript::Awake() { testText = gameObject()->GetComponent<engine::Text>(); }

void DebuggerScript::Update() {
    IHumanoidMovement* movement = NeighbourServices::LocalMovement();
    // The avatar is looked up again each frame, and without one only the button echo below runs.
    if (movement) {
        // Order A, B, X, Y: A and B held together start and then stop walking.
        if (engine::Input::GetButton("A")) movement->WalkForward(1);
        if (engine::Input::GetButton("B")) movement->StopWalking();
        if (engine::Input::GetButton("X")) movement->WalkForward(1);
        if (engine::Input::GetButton("Y")) movement->StopWalking();

        const float horizontal = engine::Input::GetAxis("Horizontal");
        // isTurning makes a centred stick stop the avatar just once, on the first idle frame.
        // Without it StopWalking would run on each idle frame, right after the WalkForward of a
        // held button.
        if (horizontal != 0) {
            movement->Turn(horizontal);
            isTurning = true;
        } else if (isTurning) {
            movement->StopWalking();
            isTurning = false;
        }
        // Handled after turning, so when a turn ends while this axis is still pushed, Walk follows
        // the StopWalking above in the same frame.
        const float vertical = engine::Input::GetAxis("Vertical");
        if (vertical != 0) {
            movement->Walk(vertical);
            isWalking = true;
        } else if (isWalking) {
            movement->StopWalking();
            isWalking = false;
        }
    }
    // Covers buttons 0 to 19. If several go down in one frame, each is logged and the text shows
    // the highest number.
    for (int button = 0; button < 20; ++button) {
        const std::string key = "joystick 1 button " + std::to_string(button);
        if (engine::Input::GetKeyDown(key)) {
            engine::Debug::Log(key);
            if (testText) testText->SetText(key);
        }
    }
}

void DebuggerScript::OnMouseDown() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    // Looked up anew on each click, so target becomes null when there is no local avatar. The
    // message carries this object as the seat, and a humanoid that doesn't handle it is no error.
    target = avatar ? avatar->GetHumanoid() : nullptr;
    if (target)
        target->SendMessage("TeleportToSeat", engine::Value(engine::Ref<engine::Object>(gameObject())),
                            engine::SendMessageOptions::DontRequireReceiver);
}

const std::vector<engine::Color32>& ForceInEditor::Palette() {
    static const std::vector<engine::Color32> palette{
        {0, 0, 0, 0},       {51, 51, 51, 0},    {80, 80, 80, 0},    {102, 102, 102, 0}, {128, 128, 128, 0},
        {153, 153, 153, 0}, {174, 174, 174, 0}, {192, 192, 192, 0}, {211, 211, 211, 0}, {234, 234, 234, 0},
        {255, 255, 255, 0}, {41, 49, 52, 0},    {69, 51, 33, 0},    {85, 0, 0, 0},      {140, 55, 0, 0},
        {100, 80, 0, 0},    {65, 100, 0, 0},    {0, 70, 0, 0},      {0, 66, 66, 0},     {0, 0, 128, 0},
        {29, 53, 73, 0},    {75, 33, 107, 0},   {77, 88, 99, 0},    {105, 78, 50, 0},   {170, 0, 0, 0},
        {206, 78, 0, 0},    {180, 160, 0, 0},   {109, 168, 0, 0},   {0, 128, 0, 0},     {0, 113, 113, 0},
        {0, 0, 255, 0},     {47, 87, 120, 0},   {112, 48, 158, 0},  {112, 128, 144, 0}, {153, 113, 72, 0},
        {255, 0, 0, 0},     {255, 165, 0, 0},   {255, 255, 0, 0},   {149, 230, 0, 0},   {0, 215, 0, 0},
        {0, 170, 170, 0},   {40, 130, 255, 0},  {70, 130, 180, 0},  {158, 94, 206, 0},  {147, 168, 189, 0},
        {196, 162, 128, 0}, {255, 102, 102, 0}, {255, 195, 85, 0},  {255, 255, 102, 0}, {196, 255, 85, 0},
        {133, 255, 106, 0}, {72, 225, 225, 0},  {115, 193, 251, 0}, {133, 174, 207, 0}, {201, 166, 227, 0},
        {193, 213, 230, 0}, {223, 205, 187, 0}, {255, 191, 191, 0}, {255, 225, 170, 0}, {255, 255, 170, 0},
        {227, 255, 176, 0}, {203, 255, 191, 0}, {179, 255, 255, 0}, {198, 233, 253, 0}, {173, 216, 230, 0}};
    return palette;
}

void ForceInEditor::Update() {
    // Only an empty list is filled, so colours set beforehand win over the palette.
    if (colors.empty()) colors = Palette();
    engine::Debug::Log(std::to_string(objs.size()));
    engine::Debug::Log("color" + std::to_string(colors.size()));
    // Objects and colours pair up by index and the shorter list ends the loop: 3 objects with the
    // 60 palette colours use the first three.
    for (size_t i = 0; i < objs.size() && i < colors.size(); ++i) {
        // An empty slot still uses up its index, so the objects after it keep their colours.
        if (!objs[i]) continue;
        if (auto* image = objs[i]->GetComponent<engine::Image>()) image->color = engine::Color(colors[i]);
    }
}

void Hit::Register(engine::TypeInfo& type) { type.Method("HitMe", &Hit::HitMe); }

void Hit::HitMe() { engine::Debug::Log("AU!"); }
