/*
 * Registers the methods and fields that event and condition texts such as "Recorder/Value" and
 * "Gauge/on" refer to, and formats the recorded values that need more than a plain conversion.
 */
#include "EventsFixture.h"

namespace vqtest {

VQ_DEFINE_TYPE(Recorder)
VQ_DEFINE_TYPE(Door)
VQ_DEFINE_TYPE(Gauge)
VQ_DEFINE_TYPE(AnimatorParameters)

void Recorder::Register(engine::TypeInfo& type) {
    type.Method("Ping", &Recorder::Ping);
    // &Recorder::Value alone names a whole overload set, so the template arguments pick one member
    // for each line.
    type.Method<Recorder, void, float>("Value", &Recorder::Value);
    type.Method<Recorder, void, int>("Value", &Recorder::Value);
    type.Method<Recorder, void, bool>("Value", &Recorder::Value);
    type.Method<Recorder, void, engine::GameObject*>("Value", &Recorder::Value);
    type.Method<Recorder, void, engine::Rigidbody*>("Value", &Recorder::Value);
    type.Method<Recorder, void, std::string>("Value", &Recorder::Value);
    type.Method<Recorder, void, engine::Vector3>("Value", &Recorder::Value);
    type.Method("Throw", &Recorder::Throw);
    // Registered although it returns an int, to show that registration alone does not make a
    // method bindable.
    type.Method("Count", &Recorder::Count);
}

void Recorder::Value(float v) {
    char text[32];
    // %g drops trailing zeros: 0.5 becomes "float 0.5" and 1 becomes "float 1".
    std::snprintf(text, sizeof text, "float %g", v);
    calls.push_back(text);
}

void Recorder::Value(engine::Vector3 v) {
    char text[64];
    std::snprintf(text, sizeof text, "vector %g %g %g", v.x, v.y, v.z);
    calls.push_back(text);
}

void Gauge::Register(engine::TypeInfo& type) {
    type.Field("on", &Gauge::on);
    type.Field("level", &Gauge::level);
    type.Field("ratio", &Gauge::ratio);
    type.Field("holder", &Gauge::holder);
}

} // namespace vqtest
