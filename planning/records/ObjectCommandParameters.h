/*
 * Defines small records that each carry the arguments of one object command. They derive straight
 * from AbstractParameter, so they have none of the position, colour or copy and compare steps of
 * the object records. Some name their target by a number and others by text, and the two forms are
 * not interchangeable without a conversion.
 */
#pragma once
// The records of the object commands that are not object records.
#include <string>

#include "core/commands/AbstractParameter.h"

struct CompleteComplexObjectParameter : AbstractParameter {
    // A number, of the same type as the "ID" of an object record.
    int ID = 0;
    VQ_RECORD(CompleteComplexObjectParameter, AbstractParameter)
    static void Fields(engine::RecordFields<CompleteComplexObjectParameter>& f) {
        f.Field("ID", &CompleteComplexObjectParameter::ID);
    }
};

struct SelectObjectParameter : AbstractParameter {
    // Text, unlike the int "ID" of object records: object 42 is "42" here, the form that IdText()
    // gives.
    std::string ID;
    bool CalledFromBrowser = false; // the entry operation sets it; nothing reads it
    VQ_RECORD(SelectObjectParameter, AbstractParameter)
    static void Fields(engine::RecordFields<SelectObjectParameter>& f) {
        f.Field("ID", &SelectObjectParameter::ID).Field("CalledFromBrowser", &SelectObjectParameter::CalledFromBrowser);
    }
};

struct SelectImageParameter : AbstractParameter {
    std::string ID;
    VQ_RECORD(SelectImageParameter, AbstractParameter)
    static void Fields(engine::RecordFields<SelectImageParameter>& f) { f.Field("ID", &SelectImageParameter::ID); }
};

// Has the same four keys as View3DObjectParameter; the record class alone tells the two apart, so
// a key added to one does not appear in the other.
struct View2DObjectParameter : AbstractParameter {
    std::string Parent;
    int ID = 0;
    std::string URL;
    int Version = 0;
    VQ_RECORD(View2DObjectParameter, AbstractParameter)
    static void Fields(engine::RecordFields<View2DObjectParameter>& f) {
        f.Field("Parent", &View2DObjectParameter::Parent)
            .Field("ID", &View2DObjectParameter::ID)
            .Field("URL", &View2DObjectParameter::URL)
            .Field("Version", &View2DObjectParameter::Version);
    }
};

struct View3DObjectParameter : AbstractParameter {
    std::string Parent;
    int ID = 0;
    std::string URL;
    int Version = 0;
    VQ_RECORD(View3DObjectParameter, AbstractParameter)
    static void Fields(engine::RecordFields<View3DObjectParameter>& f) {
        f.Field("Parent", &View3DObjectParameter::Parent)
            .Field("ID", &View3DObjectParameter::ID)
            .Field("URL", &View3DObjectParameter::URL)
            .Field("Version", &View3DObjectParameter::Version);
    }
};

struct ShowJobsiteParameter : AbstractParameter {
    // A record left at its defaults means not visible; showing has to be stated.
    bool Visible = false;
    VQ_RECORD(ShowJobsiteParameter, AbstractParameter)
    static void Fields(engine::RecordFields<ShowJobsiteParameter>& f) {
        f.Field("Visible", &ShowJobsiteParameter::Visible);
    }
};

// A crane by its name: "C" and the crane number.
struct RemoveCraneParameter : AbstractParameter {
    // Crane 7 is "C7", the same form as CraneParameters::ID, not the bare number.
    std::string ID;
    VQ_RECORD(RemoveCraneParameter, AbstractParameter)
    static void Fields(engine::RecordFields<RemoveCraneParameter>& f) { f.Field("ID", &RemoveCraneParameter::ID); }
};
