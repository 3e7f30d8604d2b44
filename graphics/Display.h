#pragma once

#include <cstdint>
#include <string>

#include "platform/Device.h"
#include "platform/Surface.h"
#include "platform/Window.h"

// The display the game draws on: the device bound to the game window, the primary surface with its
// back buffer, and the clipper that keeps every copy onto the back buffer inside the screen.
class Display {
public:
    Display() = default;
    ~Display() { Free(); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Sets the display up for the window at the picture size; on failure writes what failed.
    bool Init(platform::Window* window, int32_t width, int32_t height);
    void Free();
    bool IsReady() const { return m_device && m_primary; }

    // An off-screen picture with the key colour 0, or none.
    platform::Ref<platform::Surface> CreatePicture(int32_t width, int32_t height);
    void Fill(uint32_t colour);
    void Fill(uint32_t colour, const platform::Rect& rect);
    // Copies the picture's top left width by height pixels to (x, y) of the back buffer, clipped to the
    // screen; keyed, black pixels are left out. False when nothing could be copied from the picture.
    bool Draw(platform::Surface* picture, int32_t x, int32_t y, int32_t width, int32_t height, bool keyed);
    // GBK text with its top left corner at (x, y), on a transparent background; false when the back
    // buffer takes no text.
    bool Text(int32_t x, int32_t y, const std::string& gbkText, platform::Rgb colour);
    // Shows the back buffer; false when it could not be shown.
    bool Present();

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    platform::Surface* Back() const { return m_back.Get(); }
    platform::Surface* Front() const { return m_primary.Get(); }
    platform::Device* Device() const { return m_device.Get(); }

private:
    int32_t m_width = 800;
    int32_t m_height = 600;
    platform::Ref<platform::Device> m_device;
    platform::Ref<platform::Surface> m_primary;
    platform::Ref<platform::Surface> m_back;
    platform::Ref<platform::Clipper> m_clipper;
};
