// Page classification helpers: origins, the app-local origin and label globs.
#include <gtest/gtest.h>

#include "shell/core/app_local.hpp"
#include "shell/core/capability.hpp"

namespace shell {
namespace {

TEST(Origin, SerializesSchemeHostAndNonDefaultPort) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://site.example/arcade", "https://site.example"},
        {"https://site.example", "https://site.example"},
        {"https://site.example:443/x", "https://site.example"},
        {"https://site.example:0443/x", "https://site.example"},
        {"https://site.example:/x", "https://site.example"},
        {"https://site.example:8443/x", "https://site.example:8443"},
        {"http://site.example:80/", "http://site.example"},
        {"http://site.example:443/", "http://site.example:443"},
        {"https://site.example:80/", "https://site.example:80"},
        {"HTTPS://Site.EXAMPLE/Path", "https://site.example"},
        {"https://user:pass@site.example/", "https://site.example"},
        {"https://evil.example@site.example/", "https://site.example"},
        {"https://site.example?q=1", "https://site.example"},
        {"https://site.example#frag", "https://site.example"},
        {"https://site.example\\evil.example", "https://site.example"},
        {"https://site.example.evil.example/", "https://site.example.evil.example"},
        {"http://[::1]:8080/", "http://[::1]:8080"},
        {"http://[FE80::1]/", "http://[fe80::1]"},
        {"app://localhost/splash.html", "app://localhost"},
        {"app://LOCALHOST:5/", "app://localhost:5"},
        {"http://127.0.0.1:38471/arcade", "http://127.0.0.1:38471"},
        // No origin to speak of.
        {"", ""},
        {"about:blank", ""},
        {"data:text/html,x", ""},
        {"mailto:a@site.example", ""},
        {"/arcade", ""},
        {"//site.example/", ""},
        {"https:///path", ""},
        {"https://user@/path", ""},
        {"https://site.example:99999/", ""},
        {"https://site.example:12a/", ""},
        {"http://[::1/", ""},
        {"http://[::1]x/", ""},
        {"1https://site.example/", ""},
        {"ht tp://site.example/", ""},
    };
    for (const auto& [url, origin] : cases) {
        EXPECT_EQ(origin_of(url), origin) << url;
    }
}

TEST(AppLocal, UrlAndClassification) {
    EXPECT_EQ(app_local_url("splash.html"), "app://localhost/splash.html");
    EXPECT_EQ(app_local_url("/splash.html"), "app://localhost/splash.html");
    EXPECT_EQ(app_local_url(""), "app://localhost/");

    for (const std::string_view url : {"app://localhost/splash.html", "app://localhost",
                                       "APP://LocalHost/x", "app://localhost/?q#f"}) {
        EXPECT_TRUE(is_app_local_url(url)) << url;
    }
    for (const std::string_view url :
         {"http://localhost/", "https://localhost/", "app://localhost:8080/", "app://localhost.evil/",
          "app://evil/localhost", "app:localhost", "app:///localhost", "", "about:blank",
          "https://site.example/app://localhost/"}) {
        EXPECT_FALSE(is_app_local_url(url)) << url;
    }
}

TEST(Glob, MatchesLabels) {
    struct Case {
        std::string_view pattern;
        std::string_view text;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"main", "main", true},      {"main", "Main", false},     {"main", "main2", false},
        {"main", "", false},         {"", "", true},              {"", "main", false},
        {"*", "", true},             {"*", "anything", true},     {"ma*", "main", true},
        {"*in", "main", true},       {"m*n", "main", true},       {"m*n", "mainx", false},
        {"m?in", "main", true},      {"m?in", "min", false},      {"?", "", false},
        {"*a*b*", "xaybz", true},    {"*a*b*", "xbya", false},    {"**", "x", true},
        {"preview-*", "preview-1", true}, {"preview-*", "preview", false},
        {"*.*.*", "a.b.c", true},    {"a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& [pattern, text, matches] : cases) {
        EXPECT_EQ(glob_match(pattern, text), matches) << pattern << " vs " << text;
    }
}

}  // namespace
}  // namespace shell
