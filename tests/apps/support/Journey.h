#pragma once
// A journey of several attendees: application instances on a room server of
// the test's own, each on a data folder of its own, and a test peer
// (mptest::VoicePeer) that joins rooms and reads what the others receive.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "apps/support/AppProcess.h"
#include "engine/net/RoomServer.h"
#include "multiplayer/support/VoicePeer.h"

namespace apptest {

// One instance of the application, ended with SIGTERM (or killed when the
// test stops early).
class Instance : public AppProcess {
public:
    Instance(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> args,
             std::vector<std::string> env = {});
    bool running() { return !Exited(); }
    // Stops it and returns its exit status (-1 when it does not end in time).
    int Stop();
};

class Journey : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An instance on the test's server, frames back to back unless `args`
    // give another --fps; `env` as for AppProcess (a display, a sound driver).
    Instance& Start(const std::string& name, std::vector<std::string> args, std::vector<std::string> env = {});
    // Every instance's log, with the exit status of those that ended.
    std::string Logs() const;
    // The peer, the server and the instances' packets on the loopback until
    // `done`, at most `seconds`; false when time ran out or an instance ended.
    bool ServeUntil(const std::function<bool()>& done, double seconds = 90);
    // A new peer joined to the room in lobby "ZEFA", with its presence.
    void PeerJoins(const std::string& room);
    // The networked players of the others in the peer's room.
    size_t OthersPlayers() const;

    std::filesystem::path folder;
    std::unique_ptr<engine::RoomServer> server;
    std::string address;
    std::vector<std::unique_ptr<Instance>> instances;
    std::unique_ptr<mptest::VoicePeer> peer;
};

} // namespace apptest
