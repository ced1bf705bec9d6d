#pragma once

namespace brim {

// The X connection can vanish under a running game (the server stops, the window is killed
// from outside). Xlib then ends the process on the spot, so a game that must save first
// registers what to do: `stop` runs on the main thread inside Xlib's handler and must not
// return (it ends the process itself). A no-op where there is no X connection.
class WindowSystemWatch {
public:
    using Stop = void (*)();
    // Before the window opens: the window's platform hooks it into Xlib as soon as SDL has
    // an X connection, so no moment of the run goes unwatched.
    static void Install(Stop stop);
    // Called by the platform once SDL's video is up; a no-op without a Stop or without X.
    static void Hook();
};

}  // namespace brim
