// Runs the probe application under an X server of its own and checks what its pages
// reported about every host command group.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/core/json.hpp"
#include "x_session.hpp"

namespace fs = std::filesystem;
using shell::json::Value;

// Failures show JSON values as JSON.
namespace shell::json {
// gtest finds PrintTo by argument-dependent lookup, so it must sit in the namespace of Value to be
// picked up for failure output.
void PrintTo(const Value& value, std::ostream* out) { *out << value.dump(); }
}  // namespace shell::json

namespace {

// Passed to run_to_end as the time limit; outcome_.killed_by_guard records whether the probe hit
// it.
constexpr unsigned kGuardSeconds = 150;

// The pixels of the PNG file the probe loads with image.from_path.
const std::vector<std::uint8_t> kFilePixels = {12, 34, 56, 255, 78, 90, 12, 100, 200, 210, 220, 0};

// Throws rather than asserting so it can be used inside expressions and initialisers.
Value json_of(std::string_view text) {
    auto value = shell::json::parse(text);
    if (!value) throw std::runtime_error("bad JSON in the test: " + std::string(text));
    return *value;
}

// Bytes become JSON numbers so they compare equal to the byte arrays the pages report.
Value bytes_json(const std::vector<std::uint8_t>& bytes) {
    shell::json::Array array;
    for (std::uint8_t byte : bytes) array.emplace_back(static_cast<int>(byte));
    return array;
}

// Writes one row of width pixels, so rgba must hold width * 4 bytes; with a single row the copy
// from the start of the pixel buffer needs no stride handling.
void write_png(const fs::path& path, const std::vector<std::uint8_t>& rgba, int width) {
    auto pixbuf = shell::gtk::GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, 1));
    std::copy(rgba.begin(), rgba.end(), gdk_pixbuf_get_pixels(pixbuf.get()));
    GError* raw = nullptr;
    gdk_pixbuf_save(pixbuf.get(), path.c_str(), "png", &raw, nullptr);
    // The GError is owned from here on, so it is released on both the throwing and the normal
    // path.
    shell::gtk::GErrorPtr error(raw);
    if (error) throw std::runtime_error(std::string("cannot write the PNG: ") + error->message);
}

// One parsed report line: the page's name, outcome, value or error, plus the label of the window
// that sent it.
struct Report {
    std::string window;
    bool ok = false;
    Value value;
    std::string error;
};

class ProbeRun : public ::testing::Test {
protected:
    // Runs the probe once for the whole suite and collects its output; each test only reads the
    // stored reports. If anything throws, FAIL returns from this function before collection, so
    // every later lookup finds no reports.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "command-probe-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        work_ = pattern;
        for (const char* name : {"home", "data", "cache", "config", "tmp"})
            fs::create_directory(work_ / name);
        // Three pixels in one row, 12 bytes; the last pixel has alpha 0, so the from_path check
        // also shows transparent colour is kept.
        write_png(work_ / "tmp" / "probe.png", kFilePixels, 3);
        try {
            // The session lives only inside the try block, so it spans exactly the probe run.
            probe::XSession session(work_);
            // The probe gets only these variables, and its XDG folders and TMPDIR point into the
            // work tree, which is what the known_folder expectations below rely on.
            std::vector<std::string> environ = {
                "DISPLAY=" + session.display(),
                "HOME=" + (work_ / "home").string(),
                "XDG_DATA_HOME=" + (work_ / "data").string(),
                "XDG_CACHE_HOME=" + (work_ / "cache").string(),
                "XDG_CONFIG_HOME=" + (work_ / "config").string(),
                "XDG_RUNTIME_DIR=" + (work_ / "tmp").string(),
                "TMPDIR=" + (work_ / "tmp").string(),
                "GTK_THEME=Adwaita:dark",
                "NO_AT_BRIDGE=1",
                std::string("PATH=") + getenv("PATH"),
            };
            outcome_ = probe::run_to_end({PROBE_APP}, environ, kGuardSeconds);
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        std::istringstream lines(outcome_.output);
        // Splits the captured standard output into lines and files each one.
        for (std::string line; std::getline(lines, line);) collect(line);
    }

    static void TearDownTestSuite() { fs::remove_all(work_); }

    static void collect(const std::string& line) {
        auto parsed = shell::json::parse(line);
        // Lines that are not JSON objects with a "name" are kept as stray output, which the first
        // test requires to be empty.
        if (!parsed || !parsed->is_object() || !parsed->find("name")) {
            stray_.push_back(line);
            return;
        }
        Report report;
        // report_plugin adds "window" to every line, so this lookup only fails for lines it did
        // not print.
        report.window = parsed->find("window")->as_string();
        report.ok = parsed->find("ok")->as_bool();
        if (const Value* value = parsed->find("value")) report.value = *value;
        if (const Value* error = parsed->find("error")) report.error = error->as_string();
        // Reports are grouped by name, and several with the same name keep their arrival order.
        reports_[parsed->find("name")->as_string()].push_back(report);
    }

    static std::vector<Report> all(const std::string& name) {
        auto it = reports_.find(name);
        // Returns a copy, empty when no report has that name.
        return it == reports_.end() ? std::vector<Report>{} : it->second;
    }

    // The value of the one report of that name, which must have succeeded.
    static Value value(const std::string& name) {
        const auto found = all(name);
        // Exactly one report must match; otherwise the test fails and a null Value is returned, so
        // the caller's comparison fails as well.
        if (found.size() != 1) {
            ADD_FAILURE() << name << ": " << found.size() << " reports";
            return {};
        }
        EXPECT_TRUE(found[0].ok) << name << " rejected: " << found[0].error;
        return found[0].value;
    }

    // The rejection text of the one report of that name, which must have failed.
    static std::string error(const std::string& name) {
        const auto found = all(name);
        if (found.size() != 1) {
            ADD_FAILURE() << name << ": " << found.size() << " reports";
            return {};
        }
        EXPECT_FALSE(found[0].ok) << name << " resolved with " << found[0].value.dump();
        return found[0].error;
    }

    static int number(const Value& v, std::string_view key) {
        const Value* member = v.find(key);
        // Gives -1 for a missing or non-numeric member, which fails every size and position
        // comparison below.
        return member && member->is_number() ? static_cast<int>(member->as_number()) : -1;
    }

    // Static so that the one run in SetUpTestSuite feeds every test in the suite.
    static inline fs::path work_;
    static inline probe::RunOutcome outcome_;
    static inline std::map<std::string, std::vector<Report>> reports_;
    static inline std::vector<std::string> stray_;
};

TEST_F(ProbeRun, PagesFinishAndTheProcessExitsWithCodeZero) {
    EXPECT_FALSE(outcome_.killed_by_guard);
    EXPECT_TRUE(outcome_.exited);
    EXPECT_EQ(outcome_.exit_status, 0);
    // A single "done" report marks that the pages finished; reports named after a page carry that
    // page's own failures.
    EXPECT_EQ(all("done").size(), 1u);
    for (const char* page : {"probe", "peer"}) {
        for (const Report& failure : all(page)) ADD_FAILURE() << page << ": " << failure.error;
    }
    // The streamed front() is evaluated only when the check fails, that is when the list is
    // non-empty.
    EXPECT_TRUE(stray_.empty()) << stray_.front();
}

TEST_F(ProbeRun, WindowQueriesAnswerFromTheRealWindows) {
    // Report names are the command, optionally followed by the target or the variant the page
    // tried.
    EXPECT_EQ(value("window.title"), Value("Command probe"));
    EXPECT_EQ(value("window.title peer"), Value("Peer \"window\""));
    EXPECT_EQ(error("window.title nowhere"), "window not found: nowhere");
    EXPECT_EQ(error("window.title label type"), R"(argument "label" must be a string)");
    EXPECT_EQ(value("window.list"), json_of(R"(["peer","probe"])"));
    EXPECT_EQ(value("window.inner_size"), json_of(R"({"width":640,"height":480})"));
    EXPECT_EQ(value("window.inner_size peer"), json_of(R"({"width":320,"height":200})"));
    EXPECT_EQ(value("window.is_visible"), Value(true));
    EXPECT_EQ(value("window.is_decorated"), Value(true));
    EXPECT_EQ(value("window.is_resizable"), Value(true));
    EXPECT_EQ(value("window.is_minimized"), Value(false));
    EXPECT_EQ(value("window.is_fullscreen"), Value(false));
    EXPECT_EQ(value("window.is_always_on_top"), Value(false));
    EXPECT_EQ(value("window.scale_factor"), Value(1));
    EXPECT_EQ(value("window.theme"), Value("dark"));  // GTK_THEME=Adwaita:dark

    // openbox draws a frame with a title bar around the page.
    const Value outer = value("window.outer_size");
    // The frame may add no width, so width is only at least 640, while the title bar makes the
    // height strictly greater than 480.
    EXPECT_GE(number(outer, "width"), 640);
    EXPECT_GT(number(outer, "height"), 480);
    const Value inner_at = value("window.inner_position");
    const Value outer_at = value("window.outer_position");
    // For the same reason the page starts below the frame's top edge but possibly at its left
    // edge.
    EXPECT_GE(number(inner_at, "x"), number(outer_at, "x"));
    EXPECT_GT(number(inner_at, "y"), number(outer_at, "y"));
}

TEST_F(ProbeRun, MonitorsDescribeTheXvfbScreen) {
    // The X screen is 1280x1024 at the origin with scale 1.
    const Value primary = value("window.primary_monitor");
    EXPECT_EQ(*primary.find("position"), json_of(R"({"x":0,"y":0})"));
    EXPECT_EQ(*primary.find("size"), json_of(R"({"width":1280,"height":1024})"));
    EXPECT_EQ(*primary.find("scale_factor"), Value(1));
    ASSERT_NE(primary.find("name"), nullptr);
    EXPECT_TRUE(primary.find("name")->is_string());
    const Value* work_area = primary.find("work_area");
    ASSERT_NE(work_area, nullptr);
    EXPECT_LE(number(*work_area->find("size"), "width"), 1280);
    EXPECT_GT(number(*work_area->find("size"), "width"), 0);
    // With one monitor, the current monitor and the only available one must both equal the
    // primary.
    EXPECT_EQ(value("window.current_monitor"), primary);
    EXPECT_EQ(value("window.available_monitors"), Value(shell::json::Array{primary}));
}

TEST_F(ProbeRun, WebviewQueries) {
    EXPECT_EQ(value("webview.list"), json_of(R"([{"label":"peer","window_label":"peer"},)"
                                             R"({"label":"probe","window_label":"probe"}])"));
    EXPECT_EQ(value("webview.size"), json_of(R"({"width":640,"height":480})"));
    // The webview fills its window: it sits at 0,0 and its size equals the window's inner size.
    EXPECT_EQ(value("webview.position"), json_of(R"({"x":0,"y":0})"));
    EXPECT_EQ(error("webview.size nowhere"), "webview not found: nowhere");
}

TEST_F(ProbeRun, WindowActionsChangeTheOtherWindow) {
    EXPECT_EQ(value("window.hide peer"), Value());
    EXPECT_EQ(value("peer hidden"), Value(false));
    EXPECT_EQ(value("window.show peer"), Value());
    EXPECT_EQ(value("peer shown"), Value(true));
    EXPECT_EQ(value("window.set_focus peer"), Value());
    EXPECT_EQ(value("window.toggle_maximize peer"), Value());
    EXPECT_EQ(value("peer maximized"), Value(true));
    EXPECT_EQ(value("peer restored"), Value(false));
    // After the peer's actions finish, the peer window is closed, leaving only the probe.
    EXPECT_EQ(value("window.list after close"), json_of(R"(["probe"])"));
}

TEST_F(ProbeRun, PathCommands) {
    EXPECT_EQ(value("path.join"), Value("a/c"));
    EXPECT_EQ(error("path.join wrong type"), R"(argument "paths" must be an array of strings)");
    EXPECT_EQ(value("path.normalize"), Value("/a/b"));
    EXPECT_EQ(value("path.resolve"), Value("/x/z"));
    EXPECT_EQ(value("path.dirname"), Value("/a/b"));
    EXPECT_EQ(value("path.basename"), Value("c"));
    EXPECT_EQ(value("path.extname"), Value(".gz"));
    EXPECT_EQ(value("path.is_absolute"), Value(false));
    // The app data folder is the XDG data home set above plus the probe's identifier.
    EXPECT_EQ(value("path.known_folder app_data"),
              Value((work_ / "data" / PROBE_IDENTIFIER).string()));
    EXPECT_EQ(value("path.known_folder temp"), Value((work_ / "tmp").string()));
    EXPECT_TRUE(error("path.known_folder bogus")
                    .starts_with("unknown folder \"bogus\"; known folders: data,"));
}

TEST_F(ProbeRun, ImageRoundTripAndRelease) {
    const Value rid = value("image.from_rgba");
    ASSERT_TRUE(rid.is_number());
    // Resource ids start at 1.
    EXPECT_GE(rid.as_number(), 1);
    EXPECT_EQ(value("image.size"), json_of(R"({"width":2,"height":2})"));
    const Value round_trip = value("image.rgba");
    ASSERT_TRUE(round_trip.is_object());
    EXPECT_EQ(round_trip.find("got")->as_array().size(), 16u);
    EXPECT_EQ(*round_trip.find("got"), *round_trip.find("sent"));
    EXPECT_EQ(value("resources.close"), Value());
    // Once closed, the id is unknown to every command, including a second close, and the message
    // carries the id as JSON.
    const std::string gone = "resource not found: " + rid.dump();
    EXPECT_EQ(error("image.size after close"), gone);
    EXPECT_EQ(error("resources.close again"), gone);
    // A 1x1 image needs 1 * 1 * 4 = 4 bytes, so 3 are refused.
    EXPECT_EQ(error("image.from_rgba wrong length"),
              R"(argument "rgba" has 3 bytes, but width * height * 4 is 4)");
    // The first page of the peer made an image; its next page finds it released.
    EXPECT_TRUE(error("peer image after new page").starts_with("resource not found: "));
}

TEST_F(ProbeRun, ImagesDecodedFromBytesAndFiles) {
    EXPECT_EQ(value("image.from_bytes size"), json_of(R"({"width":2,"height":1})"));
    EXPECT_EQ(value("image.from_bytes rgba"), bytes_json({10, 20, 30, 255, 200, 100, 50, 255}));
    EXPECT_TRUE(error("image.from_bytes garbage").starts_with("cannot decode the image"));
    EXPECT_EQ(value("image.from_path size"), json_of(R"({"width":3,"height":1})"));
    // Decoding from the file returns the same 12 bytes written in SetUpTestSuite.
    EXPECT_EQ(value("image.from_path rgba"), bytes_json(kFilePixels));
    EXPECT_TRUE(error("image.from_path missing")
                    .starts_with("cannot read " + (work_ / "tmp" / "absent.png").string() + ": "));
    EXPECT_EQ(error("image.from_path relative"), R"(argument "path" must be an absolute path)");
}

TEST_F(ProbeRun, EventsReachTheListeningPages) {
    const Value payload = json_of(
        R"({"text":"quote \" backslash \\ </script> \u2028 end","n":1.5,"list":[1,null,true]})");
    EXPECT_EQ(value("event.emit"), Value());
    EXPECT_EQ(value("probe got greet"), payload);
    const auto peer_greets = all("peer got greet");
    // The peer receives two greets in order: the shared payload first, then {"second":true}.
    ASSERT_EQ(peer_greets.size(), 2u);
    EXPECT_EQ(peer_greets[0].window, "peer");
    EXPECT_EQ(peer_greets[0].value, payload);
    EXPECT_EQ(peer_greets[1].value, json_of(R"({"second":true})"));

    // emit_to reaches the peer only, although the probe listens to the same event.
    EXPECT_EQ(value("event.emit_to"), Value());
    EXPECT_EQ(value("peer got only-peer"), json_of(R"({"n":2})"));
    // The value is the number of only-peer events the probe received, which must be zero.
    EXPECT_EQ(value("probe got only-peer"), Value(0));

    EXPECT_EQ(value("probe greets after unlisten"), Value(1));
    EXPECT_EQ(value("peer acks"), json_of(R"(["greet","only-peer","greet"])"));
    EXPECT_EQ(error("event.emit_to nowhere"), "window not found: nowhere");
    EXPECT_EQ(error("event.listen without name"), R"(missing argument "event")");
}

TEST_F(ProbeRun, UngrantedCommandsAreRefusedByTheAcl) {
    // Neither command is in the probe-pages capability's permission list, so both are refused
    // before they run.
    EXPECT_EQ(error("window.set_size"), "Command window.set_size not allowed by ACL");
    EXPECT_EQ(error("shell.execute"), "Command shell.execute not allowed by ACL");
}

}  // namespace
