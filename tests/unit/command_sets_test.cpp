// Command groups, their default sets, and their documentation in docs/COMMANDS.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "shell/core/command_sets.hpp"

namespace shell {
namespace {

bool in_default_set(std::string_view command) {
    const auto commands = default_set(command_group(command));
    return std::ranges::find(commands, command) != commands.end();
}

TEST(CommandSets, GroupOfACommandName) {
    EXPECT_EQ(command_group("window.set_focus"), "window");
    EXPECT_EQ(command_group("shell.open"), "shell");
    EXPECT_EQ(command_group("a.b.c"), "a");
    EXPECT_EQ(command_group("version"), "");
    EXPECT_EQ(command_group(""), "");
    EXPECT_EQ(command_group(".open"), "");
}

TEST(CommandSets, EveryDefaultCommandBelongsToItsGroupOnce) {
    for (const std::string_view group : command_groups()) {
        const auto commands = default_set(group);
        EXPECT_FALSE(commands.empty()) << group;
        std::set<std::string_view> unique(commands.begin(), commands.end());
        EXPECT_EQ(unique.size(), commands.size()) << group;
        for (const std::string_view command : commands) {
            EXPECT_EQ(command_group(command), group) << command;
        }
    }
    EXPECT_TRUE(default_set("menu").empty());
    EXPECT_TRUE(default_set("").empty());
}

TEST(CommandSets, ActionsAndProgramsAreOutsideTheDefaultSets) {
    for (const char* command : {"window.show", "window.hide", "window.close", "window.set_focus",
                                "shell.execute", "shell.spawn", "shell.stdin_write", "shell.kill"}) {
        EXPECT_FALSE(in_default_set(command)) << command;
    }
    for (const char* command : {"shell.open", "window.toggle_maximize", "window.theme", "app.version",
                                "event.emit_to", "resources.close"}) {
        EXPECT_TRUE(in_default_set(command)) << command;
    }
}

TEST(CommandSets, EveryCommandIsDocumented) {
    std::ifstream in(SHELL_COMMANDS_DOC);
    ASSERT_TRUE(in.good()) << SHELL_COMMANDS_DOC;
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    for (const std::string_view group : command_groups()) {
        EXPECT_NE(doc.find("## `" + std::string(group) + "`"), std::string::npos) << group;
        for (const std::string_view command : default_set(group)) {
            EXPECT_NE(doc.find("### `" + std::string(command) + "`"), std::string::npos) << command;
        }
    }
}

}  // namespace
}  // namespace shell
