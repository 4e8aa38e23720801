#pragma once
// The records of the venue-building and booth keywords, read by field name.
#include <string>

#include "core/commands/AbstractParameter.h"

// AddConferenceHall, AddLobby and AddMeetingRoom share one shape; none of the
// commands reads its fields (the room is chosen by the current room).
struct AddConferenceHallParameter : AbstractParameter {
    std::string Parent;
    int ID = 0;
    std::string URL;
    int Version = 0;
    VQ_RECORD(AddConferenceHallParameter, AbstractParameter)
    static void Fields(engine::RecordFields<AddConferenceHallParameter>& f) {
        f.Field("Parent", &AddConferenceHallParameter::Parent)
            .Field("ID", &AddConferenceHallParameter::ID)
            .Field("URL", &AddConferenceHallParameter::URL)
            .Field("Version", &AddConferenceHallParameter::Version);
    }
};

struct AddLobbyParameter : AbstractParameter {
    std::string Parent;
    int ID = 0;
    std::string URL;
    int Version = 0;
    VQ_RECORD(AddLobbyParameter, AbstractParameter)
    static void Fields(engine::RecordFields<AddLobbyParameter>& f) {
        f.Field("Parent", &AddLobbyParameter::Parent)
            .Field("ID", &AddLobbyParameter::ID)
            .Field("URL", &AddLobbyParameter::URL)
            .Field("Version", &AddLobbyParameter::Version);
    }
};

struct AddMeetingRoomParameter : AbstractParameter {
    std::string Parent;
    int ID = 0;
    std::string URL;
    int Version = 0;
    VQ_RECORD(AddMeetingRoomParameter, AbstractParameter)
    static void Fields(engine::RecordFields<AddMeetingRoomParameter>& f) {
        f.Field("Parent", &AddMeetingRoomParameter::Parent)
            .Field("ID", &AddMeetingRoomParameter::ID)
            .Field("URL", &AddMeetingRoomParameter::URL)
            .Field("Version", &AddMeetingRoomParameter::Version);
    }
};

struct LoadMovieParameter : AbstractParameter {
    std::string Parent;
    int ID = 0;
    std::string URL;
    VQ_RECORD(LoadMovieParameter, AbstractParameter)
    static void Fields(engine::RecordFields<LoadMovieParameter>& f) {
        f.Field("Parent", &LoadMovieParameter::Parent)
            .Field("ID", &LoadMovieParameter::ID)
            .Field("URL", &LoadMovieParameter::URL);
    }
};

struct AddBoothParameter : AbstractParameter {
    std::string Parent;
    int ID = 0;        // booth number; the booth is named "Booth" + ID
    int BoothType = 0; // 0 the generic booth
    int Version = 0;   // placeholder number; 1 means the booth's own number
    VQ_RECORD(AddBoothParameter, AbstractParameter)
    static void Fields(engine::RecordFields<AddBoothParameter>& f) {
        f.Field("Parent", &AddBoothParameter::Parent)
            .Field("ID", &AddBoothParameter::ID)
            .Field("BoothType", &AddBoothParameter::BoothType)
            .Field("Version", &AddBoothParameter::Version);
    }
};

struct AddBoothImageParameter : AbstractParameter {
    std::string Parent;
    std::string URL; // a resource path (IsLocal 1) or an image address
    int Version = 0;
    std::string BoothID;       // the booth object's name
    std::string BoothObjectID; // the part's name
    int IsLocal = 0;
    VQ_RECORD(AddBoothImageParameter, AbstractParameter)
    static void Fields(engine::RecordFields<AddBoothImageParameter>& f) {
        f.Field("Parent", &AddBoothImageParameter::Parent)
            .Field("URL", &AddBoothImageParameter::URL)
            .Field("Version", &AddBoothImageParameter::Version)
            .Field("BoothID", &AddBoothImageParameter::BoothID)
            .Field("BoothObjectID", &AddBoothImageParameter::BoothObjectID)
            .Field("IsLocal", &AddBoothImageParameter::IsLocal);
    }
};
