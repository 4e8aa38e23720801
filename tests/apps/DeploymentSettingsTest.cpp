// The venue settings a deployment gives in its data folder: read with a web
// API of its own, preferred over the bundled site's copy, and the defaults
// named in the log when there is none.
#include <fstream>
#include <regex>

#include "apps/support/VenueJourney.h"

namespace {

class DeploymentSettingsTest : public apptest::VenueJourney {
protected:
    // A short run on `args`, with the deployment's file in its data folder when `settings` is not empty.
    std::string Run(const std::string& name, std::vector<std::string> args, const std::string& settings) {
        args.insert(args.end(), {"--frames", "30"});
        if (!settings.empty()) {
            std::filesystem::create_directories(DataOf(name) / "VirtualQuandor");
            std::ofstream(DataOf(name) / "VirtualQuandor" / "venue-settings.json") << settings;
        }
        apptest::AppProcess& app = Start(name, std::move(args));
        EXPECT_EQ(app.Wait(60000), 0) << app.log();
        return app.log();
    }
};

TEST_F(DeploymentSettingsTest, TheDataFoldersFileIsReadWhicheverWebApiServes) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string settings, expected;
    } cases[] = {
        {"own-api",
         {"--web-api", "http://127.0.0.1:1/"},
         R"({"hostRoles":[7,8],"liveStreamMarker":"onair"})",
         R"(Venue settings from \S+venue-settings.json: host roles \[7,8\], live-stream marker "onair")"},
        {"own-api-none",
         {"--web-api", "http://127.0.0.1:1/"},
         "",
         R"(Warning: Venue settings: no \S+venue-settings.json; defaults: host roles \[\], live-stream marker "livestream")"},
        {"bundled", {}, R"({"hostRoles":[5]})", R"(Venue settings from \S+venue-settings.json: host roles \[5\])"},
        {"bundled-none", {}, "", R"(Venue settings from the bundled site: host roles \[2\])"},
        {"unreadable",
         {"--web-api", "http://127.0.0.1:1/"},
         R"({"hostRoles":"all"})",
         R"(Venue settings: \S+venue-settings.json: .*\n.*Venue settings: keeping host roles \[\])"},
    };
    for (const Case& c : cases) {
        const std::string log = Run(c.name, c.args, c.settings);
        EXPECT_TRUE(std::regex_search(log, std::regex(c.expected))) << c.name << ":\n" << log;
    }
}

} // namespace
