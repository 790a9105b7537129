// Wide and deep files. These tests run under a ctest time limit (see
// CMakeLists.txt): reading that grows faster than the file stops them there.
// The figures themselves are in bench/engine_bench.cpp.
#include <gtest/gtest.h>

#include <string>

#include "document/design_document.h"
#include "document/json_value.h"

namespace zerandi {
namespace {

constexpr int kWide = 100000;

// {"m0": 0, "m1": 1, …}, one member a line; `extra` goes before the closing brace.
std::string WideObject(const std::string& extra = {}) {
    std::string text = "{\n";
    for (int i = 0; i < kWide; ++i) text += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    return text + extra + "\"end\": true}";
}

TEST(LargeJson, AWideObjectIsReadAndARepeatedNameFoundWhereItStands) {
    const JsonParseResult r = ParseJson(WideObject());
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.value.members.size(), kWide + 1u);
    EXPECT_EQ(r.value.members[kWide - 1].first, "m99999");

    const JsonParseResult repeated = ParseJson(WideObject("\"m5\": 1,\n"));
    ASSERT_FALSE(repeated.ok);
    EXPECT_EQ(repeated.error, "member \"m5\" given twice");
    EXPECT_EQ(repeated.line, kWide + 2u);
    EXPECT_EQ(repeated.column, 1u);
}

TEST(LargeJson, ADeepFileIsRefusedWhereItPassesTheLimit) {
    for (const std::string open : {"[", "{\"a\": "}) {
        std::string text;
        for (int i = 0; i < kWide; ++i) text += open;
        const JsonParseResult r = ParseJson(text);
        ASSERT_FALSE(r.ok) << open;
        EXPECT_EQ(r.error, "nested more than 64 deep");
        EXPECT_EQ(r.line, 1u);
        EXPECT_EQ(r.column, 64 * open.size() + 1) << open;
    }
}

TEST(LargeJson, ADesignWithManyUnknownMembersReadsAndSavesThemAll) {
    std::string text = SerializeDesign(*DefaultDesign(6, 1));
    std::string unknown;
    for (int i = 0; i < kWide; ++i) unknown += "\"kept" + std::to_string(i) + "\": [" + std::to_string(i) + "],\n  ";
    text.replace(text.find("\"family\""), 0, unknown);
    const DesignReadResult r = ParseDesign(text);
    ASSERT_TRUE(r.ok()) << r.error.key << " " << r.error.detail;
    EXPECT_EQ(r.document->unknownMembers.at("").size(), static_cast<std::size_t>(kWide));
    const std::string saved = SerializeDesign(*r.document);
    EXPECT_NE(saved.find("\"kept99999\": [99999]\n}"), std::string::npos);
    const DesignReadResult again = ParseDesign(saved);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(SerializeDesign(*again.document), saved);
}

}  // namespace
}  // namespace zerandi
