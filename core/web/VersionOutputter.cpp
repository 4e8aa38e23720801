/*
 * Sends the page a console.log script with the version number when the component starts.
 */
#include "core/web/VersionOutputter.h"

#include "core/web/HostPage.h"

VQ_DEFINE_TYPE(VersionOutputter)

void VersionOutputter::Register(engine::TypeInfo& type) {
    type.Field("versionNumber", &VersionOutputter::versionNumber);
}

std::string VersionOutputter::VersionScript(std::string_view versionNumber) {
    // The version is scene data; keep it inside the script's single-quoted string.
    std::string safe;
    // Quotes and backslashes could end or alter the string literal, and control characters such as
    // a newline would break it: 1.0'b becomes 1.0b.
    for (char c : versionNumber)
        if (c != '\'' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) safe += c;
    return "console.log('Version Number = " + safe + "')";
}

void VersionOutputter::Start() { HostPage::EvaluateScript(VersionScript(versionNumber)); }
