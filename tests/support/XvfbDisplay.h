#pragma once
// A private Xvfb display for one test: started on construction with DISPLAY and
// SDL_VIDEODRIVER pointing at it, stopped and the environment restored on destruction.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace brim::testkit {

inline bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class XvfbDisplay {
public:
    // Whether the tools a real-window test needs are installed.
    static bool Available() { return OnPath("Xvfb") && OnPath("xdotool"); }

    explicit XvfbDisplay(const char* screen = "640x480x24") {
        display_ = 90 + static_cast<int>(getpid() % 500);
        const std::string name = ":" + std::to_string(display_);
        server_ = fork();
        if (server_ == 0) {
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        started_ = server_ > 0 && std::filesystem::exists(socket);
        savedDisplay_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        savedDriver_ = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
        setenv("DISPLAY", name.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~XvfbDisplay() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        if (!savedDisplay_.empty()) setenv("DISPLAY", savedDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
        if (!savedDriver_.empty()) setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool started() const { return started_; }

private:
    pid_t server_ = -1;
    int display_ = 0;
    bool started_ = false;
    std::string savedDisplay_, savedDriver_;
};

}  // namespace brim::testkit
