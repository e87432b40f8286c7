#include "shell/core/page_scripts.hpp"

#include "shell/core/json.hpp"

// Defined by the build from scripts/*.js.
namespace shell::scripts {
extern const std::string_view kPageApi;
extern const std::string_view kOpenerLink;
}  // namespace shell::scripts

namespace shell {

std::string page_api_script(std::string_view invoke_key, std::string_view handler_name) {
    // The script is a function expression; calling it binds the key and handler name.
    std::string script(scripts::kPageApi);
    script += "(";
    script += json::Value(std::string(invoke_key)).dump();
    script += ", ";
    script += json::Value(std::string(handler_name)).dump();
    script += ");\n";
    return script;
}

std::string_view opener_link_script() { return scripts::kOpenerLink; }

}  // namespace shell
