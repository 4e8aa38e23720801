// The envelope of a call from the page, as the link's server reads it.
#include <gtest/gtest.h>
#include <string>

#include "engine/io/HostLink.h"

namespace {

using engine::HostLink;

// The body is a std::string because the deep case is put together at run time.
struct EnvelopeCase {
    const char* name;
    std::string body;
    const char* error; // empty when the envelope reads
};

class HostLinkCallTest : public ::testing::TestWithParam<EnvelopeCase> {};

// The error starts empty, so comparing it also shows that a good envelope leaves it untouched. A
// value must come back exactly when no error is expected.
TEST_P(HostLinkCallTest, ReadsOnlyTheThreeTexts) {
    const EnvelopeCase& c = GetParam();
    std::string error;
    auto call = HostLink::ReadCall(c.body, &error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(call.has_value(), std::string(c.error).empty());
}

// Cases hold c_str() pointers into this text, so it must live as long as the tests do and stay
// unchanged.
const std::string kShape = R"(expected {"object": text, "method": text, "arg": text})";

// Compares whole messages, since a page gets them as its answer. An arg that is null reads like
// one that is left out, whereas an unknown or repeated key is refused.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, HostLinkCallTest,
    ::testing::Values(
        EnvelopeCase{"Full", R"({"object":"CommLineIn","method":"SetViewMode","arg":"{\"ViewMode\":1}"})", ""},
        EnvelopeCase{"NoArg", R"({"object":"Commander","method":"UndoLastCommand"})", ""},
        EnvelopeCase{"NullArg", R"({"object":"a","method":"b","arg":null})", ""},
        EnvelopeCase{"NumberObject", R"({"object":1,"method":"b"})", kShape.c_str()},
        EnvelopeCase{"NoMethod", R"({"object":"a"})", kShape.c_str()},
        EnvelopeCase{"ExtraKey", R"({"object":"a","method":"b","x":1})", "unknown key \"x\""},
        EnvelopeCase{"NotAnObject", "[]", "expected a JSON object"},
        EnvelopeCase{"Duplicate", R"({"object":"a","object":"b","method":"c"})", "duplicate key \"object\""},
        // Deep nesting is refused while it is read, before anything walks it.
        EnvelopeCase{"Deep",
                     R"({"object":"a","method":"b","arg":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
                     "JSON nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
