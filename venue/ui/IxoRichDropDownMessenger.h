#pragma once
// A dropdown that sends its index only when the one chosen value is selected.
#include "engine/ui/Selectable.h"
#include "venue/ui/IxoMessenger.h"

class IxoRichDropDownMessenger : public IxoMessenger {
    VQ_TYPE(IxoRichDropDownMessenger, IxoMessenger)

public:
    IxoRichDropDownMessenger() = default;
    IxoRichDropDownMessenger(const IxoRichDropDownMessenger& other) = default;

    engine::Ref<engine::Dropdown> dropDown;
    int dropDownValue = 0;

    void Start() override;
    void OnDropDownSelect(int index);
    static void Register(engine::TypeInfo& type);
};
