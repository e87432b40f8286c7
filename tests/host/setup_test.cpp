/*
 * Runs set_up_windows on the recording platform and checks the order of its steps, the settings of
 * both windows, how each failure is returned or made fatal, and what the stored fallback thread
 * does. Each test gets a fresh World, made the current one so that Platform's static calls record
 * into it.
 */
#include <gtest/gtest.h>

#include "fake_platform.hpp"
#include "setup.hpp"

namespace {

using Strings = std::vector<std::string>;
constexpr std::string_view kUrl = "https://arcade.test/arcade";

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_shared<fake::World>();
        // Platform's static operations find the World only through this thread-local pointer.
        fake::current_world() = world;
        // The hook list is thread_local and would otherwise keep hooks from an earlier test on
        // this thread.
        fake::WindowBuilder::hooks().clear();
    }
    shell::Expected<void> run_setup() {
        fake::App app(world);
        return mivora::set_up_windows<fake::Platform>(app, kUrl, "/* bridge */");
    }
    std::shared_ptr<fake::World> world;
};

TEST_F(SetupTest, CreatesSplashThenParsesThenMainThenStartsFallback) {
    ASSERT_TRUE(run_setup());
    EXPECT_EQ(world->entries(),
              (Strings{"create splash", "parse https://arcade.test/arcade", "create main", "spawn"}));
}

TEST_F(SetupTest, WindowDefinitionsMatchTheDesign) {
    ASSERT_TRUE(run_setup());
    ASSERT_EQ(world->definitions.size(), 2u);
    const auto& splash = world->definitions[0];
    EXPECT_EQ(splash.label, "splash");
    EXPECT_EQ(splash.url.kind, shell::WebviewUrl::Kind::AppLocal);
    EXPECT_EQ(splash.url.value, "splash.html");
    EXPECT_EQ(splash.title, "Mivora");
    EXPECT_EQ(splash.inner_size.width, 420);
    EXPECT_EQ(splash.inner_size.height, 420);
    EXPECT_EQ(splash.min_inner_size->width, 420);
    EXPECT_FALSE(splash.resizable);
    EXPECT_FALSE(splash.decorations);
    EXPECT_TRUE(splash.center);
    EXPECT_TRUE(splash.visible);
    EXPECT_TRUE(splash.always_on_top);
    EXPECT_TRUE(splash.skip_taskbar);
    EXPECT_TRUE(splash.scripts.empty());

    const auto& main = world->definitions[1];
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.url.kind, shell::WebviewUrl::Kind::External);
    EXPECT_EQ(main.url.value, kUrl);
    EXPECT_EQ(main.title, "Mivora Arcade");
    EXPECT_EQ(main.inner_size.width, 1280);
    EXPECT_EQ(main.inner_size.height, 800);
    EXPECT_EQ(main.min_inner_size->width, 360);
    EXPECT_EQ(main.min_inner_size->height, 600);
    EXPECT_TRUE(main.resizable);
    // main_window never sets decorations, always_on_top or skip_taskbar, so these three checks
    // read the defaults of Definition.
    EXPECT_TRUE(main.decorations);
    EXPECT_FALSE(main.visible);
    EXPECT_FALSE(main.always_on_top);
    EXPECT_FALSE(main.skip_taskbar);
    EXPECT_TRUE(main.accept_first_mouse);
    ASSERT_EQ(main.scripts.size(), 1u);
    EXPECT_EQ(main.scripts[0].source, "/* bridge */");
    EXPECT_TRUE(main.scripts[0].top_frame_only);

    for (const auto& def : world->definitions) {
        // background is optional in the definition and must be set for both windows.
        ASSERT_TRUE(def.background);
        EXPECT_EQ(def.background->red, 0x0D);
        EXPECT_EQ(def.background->green, 0x00);
        EXPECT_EQ(def.background->blue, 0x15);
        EXPECT_EQ(def.background->alpha, 0xFF);
    }
}

TEST_F(SetupTest, SplashFailureStopsBeforeAnythingElse) {
    world->failing_windows = {"splash"};
    auto result = run_setup();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "no window for splash");
    // The splash build fails before recording, so the log stays empty and no URL is parsed.
    EXPECT_TRUE(world->entries().empty());
}

TEST_F(SetupTest, MainFailureIsReturnedAndNoFallbackStarts) {
    world->failing_windows = {"main"};
    auto result = run_setup();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "no window for main");
    // No create main is logged because the failing build returns before recording, and no spawn
    // follows.
    EXPECT_EQ(world->entries(), (Strings{"create splash", "parse https://arcade.test/arcade"}));
}

TEST_F(SetupTest, UnparsableSiteUrlIsFatalAfterTheSplashExists) {
    world->url_fails = true;
    EXPECT_THROW(run_setup(), fake::FatalError);
    // The splash is created before the URL is checked, so it already exists when fatal is reached.
    EXPECT_EQ(world->entries(), (Strings{"create splash", "parse https://arcade.test/arcade",
                                         "fatal valid SITE_URL"}));
}

TEST_F(SetupTest, FallbackThreadThatCannotStartIsFatal) {
    world->spawn_fails = true;
    EXPECT_THROW(run_setup(), fake::FatalError);
    EXPECT_EQ(world->entries().back(), "fatal failed to spawn thread");
}

TEST_F(SetupTest, FallbackThreadSleepsTwelveSecondsThenReveals) {
    ASSERT_TRUE(run_setup());
    ASSERT_EQ(world->threads.size(), 1u);
    // Clears the set-up entries so that only the fallback's steps remain.
    world->log.clear();
    // Runs the stored fallback body on this thread.
    world->threads[0]();
    // 12 seconds is 12000000000 nanoseconds, as Platform::sleep records it.
    EXPECT_EQ(world->entries(),
              (Strings{"sleep 12000000000", "show main", "focus main", "close splash"}));
}

}  // namespace
