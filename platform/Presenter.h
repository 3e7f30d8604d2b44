#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace platform {

class Window;

// The presentation of the primary surface: a renderer on the game window and a streaming texture of
// the display mode's size, shown at a logical size: scaled by nearest pixels as large as the screen
// allows, keeping its shape, so on a screen of the mode's size every pixel shows unchanged. While it
// lives it watches for the window system resetting its render device and raises the lost flag it was
// given. A window that is destroyed takes its renderer and texture with it.
class Presenter {
public:
    Presenter(Window* window, int32_t width, int32_t height, bool& lost);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Makes the renderer and the texture, anew after a loss.
    bool Create();
    // Shows a picture of the presentation's size, 32 bits a pixel.
    bool Show(const uint32_t* pixels);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

private:
    struct DestroyRenderer {
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    };
    struct DestroyTexture {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    static int SDLCALL WatchEvents(void* userData, SDL_Event* event);
    bool IsReady() const;
    void Destroy();

    Window* m_window;
    int32_t m_width;
    int32_t m_height;
    bool& m_lost;
    std::unique_ptr<SDL_Renderer, DestroyRenderer> m_renderer;
    std::unique_ptr<SDL_Texture, DestroyTexture> m_texture;
};

}  // namespace platform
