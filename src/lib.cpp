/*
 * Wires the application together: registers the opener plugin and the set-up hook, builds the
 * context on a large-stack thread, then builds and runs the app, ending the process on any
 * failure.
 */
#include "lib.hpp"

#include <optional>

#include "bridge_script.hpp"
#include "manifest.hpp"
#include "setup.hpp"
#include "shell/opener.hpp"
#include "shell_platform.hpp"
#include "site_url.hpp"

namespace mivora {

namespace {

// 8 * 1024 * 1024 = 8388608 bytes, the 8MiB named in the fatal message below.
constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

}  // namespace

shell::Expected<void> setup(shell::App& app) {
    return set_up_windows<ShellPlatform>(app, kSiteUrl, kPageBridge);
}

void run() {
    auto builder = shell::Builder::default_builder();
    builder.plugin(shell::opener::plugin());
    builder.setup(&setup);

    std::optional<shell::Context> context;
    auto built = shell::run_on_thread_with_stack(kContextThreadStack,
                                                 [&context] { context = make_context(kSiteUrl); });
    if (!built) shell::fatal("unable to create thread with 8MiB stack");

    auto app = builder.build(std::move(*context));
    if (!app) shell::fatal("error while running application: " + app.error().message);
    app->run([](shell::RunEvent) {});
}

}  // namespace mivora
