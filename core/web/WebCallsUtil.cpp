/*
 * Builds the messages the system exchanges with its web side and sends them out. An outgoing call
 * takes two ways: as separate plain strings to the hosting page, and as one line of call text to
 * the scene manager, if there is one. The JSON helpers make the payloads for these calls and for
 * the Add functions, which go the other way and feed a room, booth or image into the command
 * entry. Booth visits and swag bags also carry an address built on the shared base.
 */
#include "core/web/WebCallsUtil.h"

#include <nlohmann/json.hpp>

#include "core/IxoSceneManager.h"
#include "core/commands/CommLineIn.h"
#include "core/web/HostPage.h"
#include "engine/core/Debug.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

// Writes compact JSON without spaces or line breaks, and leaves valid non-ASCII characters as they
// are.
std::string Dump(const OrderedJson& json) {
    // Ill-formed UTF-8 in a value is replaced rather than failing the call.
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string Text(std::string_view text) { return std::string(text); }

// Capitalised words, unlike the lower-case JSON booleans made by CreateParamNoBrackets.
const char* Flag(bool value) { return value ? "True" : "False"; }

std::string PlainText(const WebCallsUtil::CallArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    // The JSON writer keeps a decimal point and ignores the locale: 2.0 gives "2.0", where
    // std::to_string would give "2.000000".
    if (auto* d = std::get_if<double>(&arg)) return OrderedJson(*d).dump();
    // The last kind is taken without a test, so a new kind in CallArg needs its own branch above,
    // or std::get throws.
    return Flag(std::get<bool>(arg));
}

std::vector<std::string> PageArgs(const std::vector<WebCallsUtil::CallArg>& args) {
    std::vector<std::string> out;
    out.reserve(args.size());
    for (const auto& arg : args) out.push_back(PlainText(arg));
    return out;
}

std::string& Base() {
    static std::string base = "http://127.0.0.1:8080/";
    return base;
}

} // namespace

const std::string& WebCallsUtil::webApiBase() { return Base(); }
// Adds the closing slash that the address builders rely on, as they append "api/..." directly. An
// empty base stays empty and yields relative addresses.
void WebCallsUtil::SetWebApiBase(std::string base) {
    if (!base.empty() && base.back() != '/') base += '/';
    Base() = std::move(base);
}

// The result includes its surrounding quotes, so callers must not add their own: a"b becomes
// "a\"b".
std::string WebCallsUtil::ToLiteral(std::string_view input) {
    // A JSON string literal: quotes, backslashes and control characters escaped.
    std::string out = Dump(OrderedJson(Text(input)));
    return out;
}

// Strings become quoted literals and other kinds stay bare, so the function F with the arguments
// "a", 1 and true gives F("a",1,True);
std::string WebCallsUtil::CallText(std::string_view functionName, const std::vector<CallArg>& args) {
    std::string text(functionName);
    text += '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ',';
        if (auto* s = std::get_if<std::string>(&args[i]))
            text += ToLiteral(*s);
        else
            text += PlainText(args[i]);
    }
    text += ");";
    return text;
}

// The page gets its strings unquoted, as separate arguments; only the call text for the scene
// manager needs escaping.
void WebCallsUtil::ExternalCall(std::string_view functionName, const std::vector<CallArg>& args) {
    HostPage::CallPageFunction(functionName, PageArgs(args));
    if (IxoSceneManager* manager = IxoSceneManager::Instance()) manager->SubmitData(CallText(functionName, args));
}

// Works like ExternalCall, but hands the address to the scene manager along with the text. The
// page call does not receive the address.
void WebCallsUtil::ExternalCallToTiralo(std::string_view functionName, const std::string& url,
                                        const std::vector<CallArg>& args) {
    HostPage::CallPageFunction(functionName, PageArgs(args));
    if (IxoSceneManager* manager = IxoSceneManager::Instance())
        manager->SubmitDataToTiralo(CallText(functionName, args), url);
}

// Makes a complete object with one member whose value is a string even for numbers: ID and 7 give
// {"ID":"7"}.
std::string WebCallsUtil::CreateParam(std::string_view paramName, std::string_view paramValue) {
    OrderedJson json = OrderedJson::object();
    json[Text(paramName)] = Text(paramValue);
    return Dump(json);
}

std::string WebCallsUtil::CreateMultiParam(std::string_view paramName, std::string_view paramValue) {
    return CreateParam(paramName, paramValue);
}

// Gives a bare member such as "Name":"x", to be joined with others by commas and put in braces by
// the caller. Name and value are both escaped.
std::string WebCallsUtil::CreateParamNoBrackets(std::string_view paramName, std::string_view paramValue) {
    return Dump(OrderedJson(Text(paramName))) + ":" + Dump(OrderedJson(Text(paramValue)));
}

// The number is written without quotes, so "Version" and 2 give "Version":2.
std::string WebCallsUtil::CreateParamNoBrackets(std::string_view paramName, int paramValue) {
    return Dump(OrderedJson(Text(paramName))) + ":" + std::to_string(paramValue);
}

std::string WebCallsUtil::CreateParamNoBrackets(std::string_view paramName, bool paramValue) {
    return Dump(OrderedJson(Text(paramName))) + ":" + (paramValue ? "true" : "false");
}

// The ordered JSON type keeps the members in the order they are set here; a plain nlohmann::json
// would sort them by name. The ID stays a number, while the edit messages further down send it as
// a string.
std::string WebCallsUtil::RoomJson(std::string_view parent, int id, std::string_view url, int version) {
    OrderedJson json = OrderedJson::object();
    json["Parent"] = Text(parent);
    json["ID"] = id;
    json["URL"] = Text(url);
    json["Version"] = version;
    return Dump(json);
}

std::string WebCallsUtil::BoothJson(std::string_view parent, int id, int boothType, int version) {
    OrderedJson json = OrderedJson::object();
    json["Parent"] = Text(parent);
    json["ID"] = id;
    json["BoothType"] = boothType;
    json["Version"] = version;
    return Dump(json);
}

std::string WebCallsUtil::BoothImageJson(std::string_view parent, std::string_view url, int version,
                                         std::string_view boothID, std::string_view boothObjectID, int isLocal) {
    OrderedJson json = OrderedJson::object();
    json["Parent"] = Text(parent);
    json["URL"] = Text(url);
    json["Version"] = version;
    json["BoothID"] = Text(boothID);
    json["BoothObjectID"] = Text(boothObjectID);
    json["IsLocal"] = isLocal;
    return Dump(json);
}

// This and the next four functions pass their JSON straight to the entry object, so such an
// addition takes the same path as one that arrives as text.
void WebCallsUtil::AddConferenceHall(CommLineIn& entry, std::string_view parent, int id, std::string_view url,
                                     int version) {
    entry.AddConferenceHall(RoomJson(parent, id, url, version));
}

void WebCallsUtil::AddMeetingRoom(CommLineIn& entry, std::string_view parent, int id, std::string_view url,
                                  int version) {
    entry.AddMeetingRoom(RoomJson(parent, id, url, version));
}

void WebCallsUtil::AddLobby(CommLineIn& entry, std::string_view parent, int id, std::string_view url, int version) {
    entry.AddLobby(RoomJson(parent, id, url, version));
}

void WebCallsUtil::AddBooth(CommLineIn& entry, std::string_view parent, int id, int boothType, int version) {
    entry.AddBooth(BoothJson(parent, id, boothType, version));
}

void WebCallsUtil::AddBoothImage(CommLineIn& entry, std::string_view parent, std::string_view url, int version,
                                 std::string_view boothID, std::string_view boothObjectID, int isLocal) {
    entry.AddBoothImage(BoothImageJson(parent, url, version, boothID, boothObjectID, isLocal));
}

// The booth comes before the client in the path, the reverse of the parameter order: client 7 at
// booth 12 gives "api/boothvisit/1/12/7" after the base.
std::string WebCallsUtil::BoothVisitAddress(int clientID, int boothID) {
    return webApiBase() + "api/boothvisit/1/" + std::to_string(boothID) + "/" + std::to_string(clientID);
}

std::string WebCallsUtil::SwagBagAddress(int clientID, int boothID) {
    return webApiBase() + "api/swagbag/1/" + std::to_string(boothID) + "/" + std::to_string(clientID);
}

void WebCallsUtil::BoothVisit(int clientID, int boothID) {
    const std::string url = BoothVisitAddress(clientID, boothID);
    engine::Debug::Log(url);
    // The single empty argument makes the call text BoothVisit(""); and gives the page function
    // one empty string, not an empty argument list.
    ExternalCallToTiralo("BoothVisit", url, {std::string()});
}

void WebCallsUtil::SwagBag(int clientID, int boothID) {
    const std::string url = SwagBagAddress(clientID, boothID);
    engine::Debug::Log(url);
    ExternalCallToTiralo("AddToSwagBag", url, {std::string()});
}

void WebCallsUtil::SettingsEdited(std::string_view paramName, std::string_view paramValue) {
    ExternalCall("SettingEdited", {CreateParam(paramName, paramValue)});
}

void WebCallsUtil::BoxObjectEdited(int ID, bool bShowLength, bool bShowWidth, bool bShowDepth) {
    // The list becomes a JSON object only because each entry is a pair that starts with a string;
    // one entry of another shape would turn the whole into an array. The flags are sent as text,
    // such as "ShowLength":"True".
    OrderedJson json = {{"ID", std::to_string(ID)},
                        {"ShowLength", Flag(bShowLength)},
                        {"ShowWidth", Flag(bShowWidth)},
                        {"ShowDepth", Flag(bShowDepth)}};
    ExternalCall("ObjectSettingEdited", {Dump(json)});
}

void WebCallsUtil::CylinderObjectEdited(int ID, bool bShowSize, bool bShowDiameter) {
    OrderedJson json = {
        {"ID", std::to_string(ID)}, {"ShowSize", Flag(bShowSize)}, {"ShowDiameter", Flag(bShowDiameter)}};
    // All three shapes report under the same function name, so the receiver can tell them apart
    // only by the members present.
    ExternalCall("ObjectSettingEdited", {Dump(json)});
}

void WebCallsUtil::SphereObjectEdited(int ID, bool bShowDiameter) {
    OrderedJson json = {{"ID", std::to_string(ID)}, {"ShowDiameter", Flag(bShowDiameter)}};
    ExternalCall("ObjectSettingEdited", {Dump(json)});
}

void WebCallsUtil::SelectObject(std::string_view ID) { ExternalCall("OnSelection", {CreateParam("ID", ID)}); }

void WebCallsUtil::CraneEdited(int ID, std::string_view paramName, std::string_view value) {
    OrderedJson json = OrderedJson::object();
    json["ID"] = std::to_string(ID);
    // Set after the ID, so a parameter itself named "ID" would replace the crane's number.
    json[Text(paramName)] = Text(value);
    ExternalCall("CraneEdited", {Dump(json)});
}
