// The page scripts are embedded unchanged, and the key and handler name bound safely.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell/core/page_scripts.hpp"

namespace shell {
namespace {

std::string script_file(const std::string& name) {
    std::ifstream in(std::string(SHELL_SCRIPTS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PageScripts, PageApiIsTheFileCalledWithKeyAndHandlerName) {
    EXPECT_EQ(page_api_script("0123abcd", kInvokeHandlerName),
              script_file("page_api.js") + "(\"0123abcd\", \"shellInvoke\");\n");
}

TEST(PageScripts, BoundTextsCannotBreakOutOfTheirLiterals) {
    const std::string script = page_api_script("k\"); alert(1); (\"", "a\\b\n\xE2\x80\xA8");
    EXPECT_TRUE(script.ends_with(R"(("k\"); alert(1); (\"", "a\\b\n\u2028");)" "\n"));
}

TEST(PageScripts, OpenerLinkScriptIsTheFile) {
    EXPECT_EQ(opener_link_script(), script_file("opener_link.js"));
}

}  // namespace
}  // namespace shell
