// The request rule of the app-local origin: which asset answers which URL path.
#include <gtest/gtest.h>

#include "asset_table_builder.hpp"
#include "shell/core/asset_table.hpp"

namespace shell {
namespace {

using testing::AssetTableBuilder;
using testing::to_bytes;

// Each asset's content is its own key, so an answer names the asset that gave it.
AssetTableBuilder standard_assets() {
    AssetTableBuilder builder;
    builder.add("/index.html", "text/html", to_bytes("/index.html"));
    builder.add("/splash.html", "text/html", to_bytes("/splash.html"));
    builder.add("/logo.png", "image/png", to_bytes("/logo.png"));
    builder.add("/docs/index.html", "text/html", to_bytes("/docs/index.html"));
    return builder;
}

std::string answering_asset(const AssetTable& table, std::string_view path) {
    const auto answer = answer_request(table, path);
    if (!answer) return "(no answer)";
    return std::string(answer->bytes.begin(), answer->bytes.end());
}

struct RequestCase {
    std::string path;
    std::string answered_by;
};

TEST(RequestRule, AnswersEachPathWithTheRightAsset) {
    const std::vector<RequestCase> cases = {
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/index.html", "/index.html"},
        {"/splash", "/splash.html"},
        {"/splash.html", "/splash.html"},
        {"splash.html", "/splash.html"},
        {"/logo.png", "/logo.png"},
        {"/logo.png/", "/logo.png"},
        {"/splash%2Ehtml", "/splash.html"},
        {"/%73plash", "/splash.html"},
        {"/docs", "/docs/index.html"},
        {"/docs/", "/docs/index.html"},
        {"/Splash.html", "/index.html"},
        {"/nothing/here", "/index.html"},
        {"/logo.png//", "/index.html"},
        // Odd segments are not normalised; they miss the table and get the index page.
        {"/./splash.html", "/index.html"},
        {"/../splash.html", "/index.html"},
        {"/docs/../splash.html", "/index.html"},
        {"/%2E%2E/splash.html", "/index.html"},
        {"//splash.html", "/index.html"},
        {"\\splash.html", "/index.html"},
        {"/%5Csplash.html", "/index.html"},
        {"/docs%2Findex.html", "/docs/index.html"},
        {"/%2Fsplash.html", "/index.html"},
        // One leading "/" is removed after decoding, whether it was written or encoded.
        {"%2Fsplash.html", "/splash.html"},
        {"/splash.html%00", "/index.html"},
        {"/%00", "/index.html"},
        {"/%FF", "/index.html"},
        {"/splash%", "/index.html"},
        {"/splash%2", "/index.html"},
        {"/splash%zz", "/index.html"},
        {"/" + std::string(100 * 1024, 'a'), "/index.html"},
        {"/" + std::string(100 * 1024, '/'), "/index.html"},
        {std::string(30 * 1024, '%') + "2E", "/index.html"},
    };
    const auto builder = standard_assets();
    const AssetTable table = builder.table();
    for (const auto& [path, answered_by] : cases) {
        EXPECT_EQ(answering_asset(table, path), answered_by)
            << "path \"" << path.substr(0, 40) << "\"";
    }
}

TEST(RequestRule, ContentTypeComesFromTheAnsweringEntry) {
    const auto builder = standard_assets();
    const AssetTable table = builder.table();
    EXPECT_EQ(answer_request(table, "/logo.png")->content_type, "image/png");
    EXPECT_EQ(answer_request(table, "/nothing.png")->content_type, "text/html");
}

TEST(RequestRule, CandidatesInTheOrderTried) {
    using Candidates = std::vector<std::string>;
    EXPECT_EQ(request_candidates("/splash"),
              (Candidates{"/splash", "/splash.html", "/splash/index.html", "/index.html"}));
    EXPECT_EQ(request_candidates("/"), (Candidates{"/index.html", "/index.html.html",
                                                   "/index.html/index.html", "/index.html"}));
    EXPECT_EQ(request_candidates("/a%20b/"),
              (Candidates{"/a b", "/a b.html", "/a b/index.html", "/index.html"}));
    // Bytes that are not UTF-8 become U+FFFD, one per maximal invalid sequence.
    EXPECT_EQ(request_candidates("/%FF%C3%A9%E2%82").front(), "/\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD");
    EXPECT_EQ(request_candidates("/%00").front(), std::string("/\0", 2));
}

TEST(RequestRule, DamagedPageFallsBackToTheIndexPage) {
    auto builder = standard_assets();
    auto damaged = testing::brotli_compress(to_bytes("/broken.html"));
    damaged.pop_back();
    builder.add_stream("/broken.html", "text/html", damaged);
    const AssetTable table = builder.table();
    EXPECT_EQ(answering_asset(table, "/broken.html"), "/index.html");
    EXPECT_EQ(answering_asset(table, "/broken"), "/index.html");
}

TEST(RequestRule, DamagedIndexPageMakesUnknownPathsFail) {
    auto damaged = testing::brotli_compress(to_bytes("/index.html"));
    damaged.resize(damaged.size() / 2);
    AssetTableBuilder builder;
    builder.add_stream("/index.html", "text/html", damaged);
    builder.add("/splash.html", "text/html", to_bytes("/splash.html"));
    const AssetTable table = builder.table();
    EXPECT_FALSE(answer_request(table, "/").has_value());
    EXPECT_FALSE(answer_request(table, "/nothing/here").has_value());
    EXPECT_EQ(answering_asset(table, "/splash"), "/splash.html");
}

TEST(RequestRule, EmptyTableAnswersNothing) {
    const AssetTable table({});
    EXPECT_FALSE(answer_request(table, "/").has_value());
}

}  // namespace
}  // namespace shell
