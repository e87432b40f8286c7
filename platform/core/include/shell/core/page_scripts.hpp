#pragma once

#include <string>
#include <string_view>

namespace shell {

// The page API script (__HOST__ and __HOST_INTERNALS__), ready to inject: the embedded
// script text with the process's invoke key and the message handler name bound in.
std::string page_api_script(std::string_view invoke_key, std::string_view handler_name);

// The external opener's link script (opens target="_blank" links through the invoker).
std::string_view opener_link_script();

// Name of the script message handler the page API posts to.
inline constexpr std::string_view kInvokeHandlerName = "shellInvoke";

}  // namespace shell
