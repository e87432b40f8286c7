/*
 * Checks the reveal hand-over: Started events do nothing; whichever of the first Finished load or
 * the fallback claims the flag first shows and focuses main and closes an open splash; every later
 * claim does nothing, even when two real threads race for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <thread>

#include "fake_platform.hpp"
#include "reveal.hpp"

namespace {

using Strings = std::vector<std::string>;
using shell::PageLoadKind;

struct Reveal : ::testing::Test {
    void SetUp() override {
        // Both windows begin open, so get_window finds them.
        world->open_windows = {"main", "splash"};
    }
    void page_load(PageLoadKind kind) {
        mivora::on_main_page_load(app, *flag, fake::Window(world, "main"), kind);
    }
    void fallback() {
        // The sleep does nothing, so the fallback claims the flag at once.
        mivora::reveal_after_delay(app, flag, [](auto) {});
    }
    std::shared_ptr<fake::World> world = std::make_shared<fake::World>();
    fake::AppHandle app{world};
    std::shared_ptr<mivora::RevealFlag> flag = std::make_shared<mivora::RevealFlag>(false);
};

TEST_F(Reveal, StartedEventsNeverReveal) {
    page_load(PageLoadKind::Started);
    page_load(PageLoadKind::Started);
    EXPECT_TRUE(world->entries().empty());
    EXPECT_FALSE(flag->load());
}

TEST_F(Reveal, FirstFinishedLoadShowsFocusesThenClosesSplashOnce) {
    page_load(PageLoadKind::Started);
    page_load(PageLoadKind::Finished);
    page_load(PageLoadKind::Started);
    page_load(PageLoadKind::Finished);
    // The fallback comes after the claim, so it records nothing.
    fallback();
    EXPECT_EQ(world->entries(), (Strings{"show main", "focus main", "close splash"}));
}

TEST_F(Reveal, FallbackRevealsWhenNoLoadFinished) {
    page_load(PageLoadKind::Started);
    fallback();
    page_load(PageLoadKind::Finished);
    EXPECT_EQ(world->entries(), (Strings{"show main", "focus main", "close splash"}));
}

// A splash the user already closed is not found, so no close is recorded.
TEST_F(Reveal, SplashClosedByTheUserIsSkipped) {
    world->open_windows.erase("splash");
    page_load(PageLoadKind::Finished);
    EXPECT_EQ(world->entries(), (Strings{"show main", "focus main"}));
}

// The splash is still closed even when the main window is missing.
TEST_F(Reveal, FallbackSkipsAMainWindowThatIsGone) {
    world->open_windows.erase("main");
    fallback();
    EXPECT_EQ(world->entries(), (Strings{"close splash"}));
}

// The hook and the fallback thread claim the flag at the same instant, many times over:
// every round has exactly one hand-over.
TEST(RevealRace, ExactlyOneHandOverWhenBothClaimAtOnce) {
    constexpr int kRounds = 2000;
    for (int round = 0; round < kRounds; ++round) {
        auto world = std::make_shared<fake::World>();
        world->open_windows = {"main", "splash"};
        const fake::AppHandle app(world);
        auto flag = std::make_shared<mivora::RevealFlag>(false);
        // The fallback's sleep is the barrier wait, so both threads leave it together and race for
        // the flag.
        std::barrier start(2);
        std::thread fallback([&] {
            mivora::reveal_after_delay(app, flag, [&](auto) { start.arrive_and_wait(); });
        });
        start.arrive_and_wait();
        mivora::on_main_page_load(app, *flag, fake::Window(world, "main"), PageLoadKind::Finished);
        fallback.join();

        const Strings log = world->entries();
        ASSERT_EQ(std::count(log.begin(), log.end(), "show main"), 1) << "round " << round;
        ASSERT_EQ(std::count(log.begin(), log.end(), "close splash"), 1) << "round " << round;
        // Whichever side wins, the same three steps appear in this order.
        ASSERT_EQ(log, (Strings{"show main", "focus main", "close splash"})) << "round " << round;
    }
}

}  // namespace
