#pragma once
// The attendee record of the conference web API, read by key name (unknown
// keys ignored). The sign-in's CredentialsChecker::UserInfo is this record.
#include <string>

#include "engine/io/Record.h"

struct UserInfo : engine::Record {
    int ConferenceID = 0;
    int UserID = 0; // sent in the booth-visit and swag-bag reports
    std::string FullName;
    std::string Title;
    std::string Company;
    std::string CompanyLocation;
    int Role = 0;

    VQ_RECORD(UserInfo, engine::Record)
    static void Fields(engine::RecordFields<UserInfo>& f) {
        f.Field("ConferenceID", &UserInfo::ConferenceID)
            .Field("UserID", &UserInfo::UserID)
            .Field("FullName", &UserInfo::FullName)
            .Field("Title", &UserInfo::Title)
            .Field("Company", &UserInfo::Company)
            .Field("CompanyLocation", &UserInfo::CompanyLocation)
            .Field("Role", &UserInfo::Role);
    }
};
