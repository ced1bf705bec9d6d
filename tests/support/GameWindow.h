#pragma once
// The built game in a real X window, as a player with a mouse and keyboard meets it:
// xdotool clicks, drags and keys at the controls' places, the game's own F12 screenshots,
// and the save data read back as the game writes it through.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/platform/SqliteStore.h"
#include "engine/render/Image.h"
#include "engine/ui/UIAnchor.h"
#include "game/match/PlayerInformation.h"
#include "tests/support/GameRun.h"

namespace brim::testkit {

namespace fs = std::filesystem;

inline void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
}

inline bool Xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// The fraction of pixels in a box (pixels, top-left origin) that pass `test`.
template <class Test>
float Fraction(const Image& img, int x0, int y0, int x1, int y1, Test test) {
    int hit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = img.At(x, img.height - 1 - y);
            ++all;
            if (test(p[0], p[1], p[2])) ++hit;
        }
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0.0f;
}

inline bool Yellow(int r, int g, int b) { return r > 170 && g > 120 && b < 90 && r > b + 100; }

// One run of the game in a window of the given size, on the shared save data.
class Window {
public:
    Window(const fs::path& dataDir, const fs::path& scratch, int width, int height, const std::string& lang,
           int seed = 15)
        : data_(dataDir), scratch_(scratch), w_(width), h_(height) {
        fs::create_directories(scratch_);
        GameLaunch launch;
        launch.args = {"--data-dir", dataDir.string(), "--seed", std::to_string(seed), "--window",
                       std::to_string(width) + "x" + std::to_string(height)};
        launch.env = {{"LANG", lang}, {"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt},
                      {"LC_MESSAGES", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}};
        pid_ = StartGame(launch, scratch_);
    }
    ~Window() {
        if (pid_ > 0) Stop();
    }

    bool Found() {
        for (int i = 0; i < 120 && window_.empty(); ++i) {
            FILE* p = popen("xdotool search --name '^Brimhaul$' 2>/dev/null", "r");
            char buf[64] = {};
            if (p && std::fgets(buf, sizeof buf, p)) window_ = std::to_string(std::atol(buf));
            if (p) pclose(p);
            if (window_.empty()) Sleep(0.5);
        }
        return !window_.empty();
    }
    // The game's view of the UI: 720 units tall, at least 1000 wide.
    Vector2 Virtual() const {
        const float aspect = static_cast<float>(w_) / static_cast<float>(h_);
        return aspect * 720.0f >= 1000.0f ? Vector2{720.0f * aspect, 720.0f} : Vector2{1000.0f, 1000.0f / aspect};
    }
    // A control's pixel from its anchor and offset in UI units.
    std::pair<int, int> Pixel(UIAnchor::Side side, Vector2 offset) const {
        const Vector2 v = Virtual();
        const Vector2 ui = UIAnchor::SidePoint(side, v) + offset;
        const float s = static_cast<float>(h_) / v.y;
        return {static_cast<int>(ui.x * s + w_ * 0.5f), static_cast<int>(h_ * 0.5f - ui.y * s)};
    }
    void Click(UIAnchor::Side side, Vector2 offset) {
        const auto [x, y] = Pixel(side, offset);
        Xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
                " sleep 0.15 mousedown 1 sleep 0.15 mouseup 1");
        Sleep(0.6);
    }
    // With no window manager the keys go to the window under the pointer.
    void Key(const std::string& key) {
        const auto [x, y] = Pixel(UIAnchor::Side::Center, {0, 0});
        Xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " key " + key);
        Sleep(0.6);
    }
    // A mouse drag across the middle of the screen, from and to fractions of its width.
    void Drag(float from, float to) {
        const int y = h_ / 2 + h_ / 10;
        std::ostringstream cmd;
        cmd << "mousemove --window " << window_ << " " << static_cast<int>(from * w_) << " " << y
            << " sleep 0.15 mousedown 1";
        for (int i = 1; i <= 6; ++i)
            cmd << " sleep 0.05 mousemove --window " << window_ << " " << static_cast<int>((from + (to - from) * i / 6) * w_)
                << " " << y;
        cmd << " sleep 0.15 mouseup 1";
        Xdotool(cmd.str());
        Sleep(1.0);
    }
    // F12 and the picture it writes; kept under `name` in the screenshot folder.
    Image Shot(const std::string& name, const fs::path& keep) {
        const fs::path folder = data_ / "screenshots";
        // The game numbers its pictures from 1 and never writes over one.
        const fs::path newest = folder / ("brimhaul-" + std::to_string(Count(folder) + 1) + ".png");
        Key("F12");
        std::error_code ec;
        for (int i = 0; i < 100 && !fs::exists(newest, ec); ++i) Sleep(0.2);
        Sleep(0.3);
        if (!fs::exists(newest, ec)) return {};
        const fs::path to = keep / (name + "_" + std::to_string(w_) + "x" + std::to_string(h_) + ".png");
        fs::copy_file(newest, to, fs::copy_options::overwrite_existing, ec);
        return Image::ReadPng(to.string());
    }
    // Waits for the main menu's start control.
    bool Ready(const fs::path& keep) {
        const auto [x, y] = Pixel(UIAnchor::Side::Bottom, {0, 215});
        for (int i = 0; i < 30; ++i) {
            const Image img = Shot("waiting", keep);
            if (!img.empty() && Fraction(img, x - 40, y - 10, x + 40, y + 10, Yellow) > 0.5f) return true;
            Sleep(1.0);
        }
        return false;
    }
    GameRun Stop() {
        kill(pid_, SIGTERM);
        GameRun run = FinishGame(pid_, scratch_);
        pid_ = -1;
        return run;
    }

private:
    static int Count(const fs::path& folder) {
        std::error_code ec;
        int n = 0;
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); ++it) ++n;
        return n;
    }

    fs::path data_, scratch_;
    int w_, h_;
    pid_t pid_ = -1;
    std::string window_;
};

// The save data as it stands (the game writes it through at once).
struct Saved {
    explicit Saved(const fs::path& dataDir) : store(SqliteStore::Open(dataDir / "brimhaul.db", errors)) {}
    int Int(const char* key) { return store ? store->GetInt(key, -1) : -2; }
    std::string Text(const char* key, std::string_view absent = {}) {
        return store ? store->GetString(key, absent) : "";
    }
    std::string OwnCars() { return Text("OwnCars", PlayerInformation::DefaultOwnCars).substr(0, 3); }
    std::ostringstream errors;
    std::unique_ptr<SqliteStore> store;
};

}  // namespace brim::testkit
