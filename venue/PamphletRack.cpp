/*
 * Opens the booth's pamphlet in one of two ways: a local rack switches on the booklet it already
 * has, while any other reports to the swag bag, creates a booklet from the template and requests
 * its page pictures. The stored booklet reference marks it as open, so further calls do nothing
 * while it is set.
 */
#include "venue/PamphletRack.h"

#include "core/DoNotDestroyData.h"
#include "core/IxoSceneManager.h"
#include "core/UserInfo.h"
#include "core/Utilities.h"
#include "core/commands/CommLineIn.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Debug.h"
#include "venue/AddBoothCommand.h"

VQ_DEFINE_TYPE(PamphletRack)

void PamphletRack::Register(engine::TypeInfo& type) {
    type.Field("boothParentID", &PamphletRack::boothParentID)
        .Field("boothID", &PamphletRack::boothID)
        .Field("pamphletBooklet", &PamphletRack::pamphletBooklet)
        .Field("pamphletBookletPrefab", &PamphletRack::pamphletBookletPrefab)
        .Field("isLocal", &PamphletRack::isLocal)
        .Method("ShowPamhplet", &PamphletRack::ShowPamhplet);
}

void PamphletRack::Init(const std::string& parentID, int id) {
    boothParentID = parentID;
    boothID = id;
}

void PamphletRack::ShowPamhplet() {
    if (isLocal) {
        if (pamphletBooklet) pamphletBooklet->SetActive(true);
        return;
    }
    if (pamphletBooklet) return;
    int userID = 9;
    // Without a DoNotDestroyData instance the report goes out under user 9.
    if (DoNotDestroyData* data = DoNotDestroyData::Instance()) userID = data->GetCurrentUserInfo()->UserID;
    WebCallsUtil::SwagBag(userID, boothID);
    if (!pamphletBookletPrefab) {
        engine::Debug::LogError("PamphletRack: no booklet template");
        return;
    }
    engine::GameObject* booklet = engine::Object::Instantiate(pamphletBookletPrefab.get());
    Utilities::SetAtOriginOfParent(booklet->transform(), transform());
    // Stored before the command entry is looked up, so a booklet whose pictures cannot be
    // requested still counts as open.
    pamphletBooklet = booklet;
    IxoSceneManager* manager = IxoSceneManager::Instance();
    CommLineIn* entry =
        manager && manager->mCommandLineIn ? manager->mCommandLineIn.get() : engine::FindObjectOfType<CommLineIn>();
    if (!entry) return;
    // The page name serves twice, in the picture's address and as a name passed with the command.
    // The id is raised for each page so that the two images do not share one.
    for (const char* page : {"Booth_Pamphlet_Page1", "Booth_Pamphlet_Page2"})
        WebCallsUtil::AddBoothImage(*entry, "Jobsite", AddBoothCommand::WebPictureUrl(boothID, page),
                                    ++Utilities::uniqueID, boothParentID, page, 0);
}
