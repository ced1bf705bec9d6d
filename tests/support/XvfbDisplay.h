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

    // On a free display of first … first + count − 1, tried from one the process id picks.
    explicit XvfbDisplay(const char* screen = "640x480x24", int first = 90, int count = 500) {
        for (int tried = 0; tried < count && !started_; ++tried) {
            display_ = first + static_cast<int>((getpid() + tried) % count);
            started_ = Start(screen);
        }
        const std::string name = ":" + std::to_string(display_);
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
    // Our own server on display_, or false: a display in use (its lock file or socket is there, or
    // our server exits at once) is never taken for ours.
    bool Start(const char* screen) {
        const std::string name = ":" + std::to_string(display_);
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
        if (std::filesystem::exists("/tmp/.X" + std::to_string(display_) + "-lock") || std::filesystem::exists(socket))
            return false;
        server_ = fork();
        if (server_ == 0) {
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        if (server_ < 0) return false;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(server_, nullptr, WNOHANG) == server_) {
                server_ = -1;
                return false;
            }
            // The socket comes before the server takes clients: ready when one gets in, and
            // ours when our server is still there (one that lost the display exits at once).
            if (std::filesystem::exists(socket) &&
                std::system(("DISPLAY=" + name + " xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (waitpid(server_, nullptr, WNOHANG) == 0) return true;
                server_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
        return false;
    }

    pid_t server_ = -1;
    int display_ = 0;
    bool started_ = false;
    std::string savedDisplay_, savedDriver_;
};

}  // namespace brim::testkit
