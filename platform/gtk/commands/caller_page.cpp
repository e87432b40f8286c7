/*
 * Finds the caller's window record and has the command state watch its web view, so whatever the
 * page creates follows that page.
 */
#include "caller_page.hpp"

#include "../app_state.hpp"

namespace shell::gtk {

Expected<PageToken> watch_caller(const CommandCall& call) {
    WindowRecord* record = call.state.find_window(call.caller.window_label);
    if (record == nullptr || record->webview == nullptr)
        return fail("the calling window is gone: " + call.caller.window_label);
    return call.commands.watch(call.caller.webview_label, record->webview);
}

}  // namespace shell::gtk
