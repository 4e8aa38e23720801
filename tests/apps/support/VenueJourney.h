#pragma once
// A journey through the venue: application instances on a room server of the
// test's own, each on a data folder of its own, and a test attendee (the
// voice peer) who joins a room and reports what it sees of them.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "apps/support/AppProcess.h"
#include "engine/math/Vector3.h"
#include "engine/net/RoomServer.h"
#include "multiplayer/support/VoicePeer.h"

namespace apptest {

class VenueJourney : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An instance with `--server` and `--fps 0` added; its data folder is
    // folder/name, made beforehand so a test can put files in it.
    AppProcess& Start(const std::string& name, std::vector<std::string> args);
    std::filesystem::path DataOf(const std::string& name) const { return folder / name; }
    // Every instance's log, with the exit status of those that ended.
    std::string Logs();
    // The peer, the server and the instances' packets until `done`, at most
    // `seconds`; false when it did not come or an instance ended.
    bool ServeUntil(const std::function<bool()>& done, double seconds = 90);
    // The test attendee joins `room` in lobby "ZEFA" and makes its presence.
    void PeerJoins(const std::string& room);
    // Where the peer sees the others' presences (their heads), by actor.
    std::vector<engine::Vector3> OthersSeenAt() const;
    // Ends every instance with SIGTERM; all must exit 0.
    void StopAll();

    std::filesystem::path folder;
    std::unique_ptr<engine::RoomServer> server;
    std::string address;
    std::vector<std::unique_ptr<AppProcess>> instances;
    std::unique_ptr<mptest::VoicePeer> peer;
};

// Horizontal distance: seated heads differ in height from the chair marker.
float FloorDistance(const engine::Vector3& a, const engine::Vector3& b);

} // namespace apptest
