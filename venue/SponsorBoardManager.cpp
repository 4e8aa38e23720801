/*
 * Sorts the address it is given before anything reaches the browser: an empty one ends in a
 * warning, one that IsWebAddress refuses ends in an error that quotes it, and only the rest are
 * opened.
 */
#include "venue/SponsorBoardManager.h"

#include "engine/core/Debug.h"
#include "engine/io/SystemServices.h"

VQ_DEFINE_TYPE(SponsorBoardManager)

void SponsorBoardManager::Register(engine::TypeInfo& type) {
    type.Method("LaunchWebpage", &SponsorBoardManager::LaunchWebpage);
}

void SponsorBoardManager::LaunchWebpage(const std::string& url) {
    if (url.empty()) {
        engine::Debug::LogWarning(
            "SponsorBoardManager: this board's sponsor has no web page (sponsorPages in the venue settings)");
        return;
    }
    // Only web addresses go to the browser: scene data must not start other programs.
    if (!engine::SystemServices::IsWebAddress(url)) {
        engine::Debug::LogError("SponsorBoardManager: not a web address: " + url);
        return;
    }
    engine::SystemServices::OpenURL(url);
}
