/*
 * Shows or hides its own object once, in Awake, according to isMenuOn.
 */
#include "core/DefaultMenuState.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(DefaultMenuState)

void DefaultMenuState::Register(engine::TypeInfo& type) { type.Field("isMenuOn", &DefaultMenuState::isMenuOn); }

void DefaultMenuState::Awake() { gameObject()->SetActive(isMenuOn); }
