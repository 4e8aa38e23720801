#pragma once
#include <memory>

struct Settings;

// A scene component that applies the settings keys that concern it.
class ISettingHolder {
public:
    virtual ~ISettingHolder() = default;
    // The record is lent: the holder may keep the pointer, which stays the
    // current record until the manager makes another one current.
    virtual void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) = 0;
    // Writes the holder's current values into the record.
    virtual void FetchSettings(Settings& aAppSettings) = 0;
};
