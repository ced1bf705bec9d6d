#pragma once
#include <cstdint>

namespace brim {

// The last finished frame, kept while nothing in it moves. A menu over a blurred picture
// that stands for several frames is then shown again with one copy instead of being drawn
// again: a software renderer pays as much for the menu's text as for the rest of the frame.
class GlStillFrame {
public:
    GlStillFrame() = default;
    ~GlStillFrame();
    GlStillFrame(const GlStillFrame&) = delete;
    GlStillFrame& operator=(const GlStillFrame&) = delete;

    // Whether the kept frame is width x height and was drawn over that background picture.
    bool Holds(int width, int height, std::uint64_t background) const;
    // The framebuffer to draw this frame into, width x height; what it held is dropped.
    unsigned Begin(int width, int height);
    // The frame drawn since Begin is kept, drawn over that background picture.
    void Keep(std::uint64_t background);
    void Drop() { kept_ = false; }
    // Copies the frame into `target`.
    void Show(unsigned target) const;

private:
    unsigned fbo_ = 0, tex_ = 0;
    int w_ = 0, h_ = 0;
    bool kept_ = false;
    std::uint64_t background_ = 0;
};

}  // namespace brim
