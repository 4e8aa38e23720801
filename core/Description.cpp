/*
 * Registers the description text as a field of its type.
 */
#include "core/Description.h"

VQ_DEFINE_TYPE(Description)

void Description::Register(engine::TypeInfo& type) { type.Field("description", &Description::description); }
