#pragma once
// Base of every command parameter record: one JSON object whose keys are the
// record's field names, case-sensitive.
#include <string>

#include "engine/io/Record.h"

struct AbstractParameter : engine::Record {
    // The record's class name; tags records in saved scenes. A key in the text overwrites it.
    std::string ClassType;
    // Carried; read by nothing.
    std::string CommandType;

    VQ_RECORD(AbstractParameter, engine::Record)
    static void Fields(engine::RecordFields<AbstractParameter>& f) {
        f.ClassType("ClassType", &AbstractParameter::ClassType).Field("CommandType", &AbstractParameter::CommandType);
    }
};

// The record of a keyword whose record class belongs to a later subsystem: it
// accepts any keys for now. Its ClassType names the class it stands for.
struct PendingParameter : AbstractParameter {
    VQ_RECORD(PendingParameter, AbstractParameter)
};
