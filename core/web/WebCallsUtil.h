#pragma once
// Notices to the hosting page (each also posted as call text), reports to the
// conference web API, and the JSON builders through which room loaders issue
// their venue commands. JSON is written by a JSON writer, so every value is
// escaped; call texts escape their text arguments fully.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CommLineIn;

class WebCallsUtil {
public:
    // A call argument: text (quoted by ToLiteral) or a plain value.
    using CallArg = std::variant<std::string, int, double, bool>;

    // Calls the page function, then posts the call text to the post address.
    static void ExternalCall(std::string_view functionName, const std::vector<CallArg>& args = {});
    // The same, but the call text is posted to `url`.
    static void ExternalCallToTiralo(std::string_view functionName, const std::string& url,
                                     const std::vector<CallArg>& args = {});
    // name(arg,arg);
    static std::string CallText(std::string_view functionName, const std::vector<CallArg>& args);
    // The double-quoted literal form of a text argument.
    static std::string ToLiteral(std::string_view input);

    // JSON pair builders.
    static std::string CreateParam(std::string_view paramName, std::string_view paramValue);
    static std::string CreateMultiParam(std::string_view paramName, std::string_view paramValue);
    static std::string CreateParamNoBrackets(std::string_view paramName, std::string_view paramValue);
    static std::string CreateParamNoBrackets(std::string_view paramName, int paramValue);
    static std::string CreateParamNoBrackets(std::string_view paramName, bool paramValue);
    // A literal text stays text (not the flag form).
    static std::string CreateParamNoBrackets(std::string_view paramName, const char* paramValue) {
        return CreateParamNoBrackets(paramName, std::string_view(paramValue));
    }

    // Venue command builders: one keyword operation on the entry object (one undo step).
    static void AddConferenceHall(CommLineIn& entry, std::string_view parent, int id, std::string_view url,
                                  int version);
    static void AddMeetingRoom(CommLineIn& entry, std::string_view parent, int id, std::string_view url, int version);
    static void AddLobby(CommLineIn& entry, std::string_view parent, int id, std::string_view url, int version);
    static void AddBooth(CommLineIn& entry, std::string_view parent, int id, int boothType, int version);
    static void AddBoothImage(CommLineIn& entry, std::string_view parent, std::string_view url, int version,
                              std::string_view boothID, std::string_view boothObjectID, int isLocal);
    // The JSON texts the builders hand over.
    static std::string RoomJson(std::string_view parent, int id, std::string_view url, int version);
    static std::string BoothJson(std::string_view parent, int id, int boothType, int version);
    static std::string BoothImageJson(std::string_view parent, std::string_view url, int version,
                                      std::string_view boothID, std::string_view boothObjectID, int isLocal);

    // Reports to the web API: base + "api/boothvisit/1/" + booth + "/" + client.
    static void BoothVisit(int clientID, int boothID);
    static void SwagBag(int clientID, int boothID);
    static std::string BoothVisitAddress(int clientID, int boothID);
    static std::string SwagBagAddress(int clientID, int boothID);

    // Page notices (nothing in the system sends these six; kept for the page protocol).
    static void SettingsEdited(std::string_view paramName, std::string_view paramValue);
    static void BoxObjectEdited(int ID, bool bShowLength, bool bShowWidth, bool bShowDepth);
    static void CylinderObjectEdited(int ID, bool bShowSize, bool bShowDiameter);
    static void SphereObjectEdited(int ID, bool bShowDiameter);
    static void SelectObject(std::string_view ID);
    static void CraneEdited(int ID, std::string_view paramName, std::string_view value);

    // The web API's scheme and host, ending with "/".
    static const std::string& webApiBase();
    static void SetWebApiBase(std::string base);
};
