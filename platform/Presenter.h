#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/NearestScale.h"

namespace platform {

class Window;

// The presentation of the screen's front picture in the game window, scaled by nearest pixels as large
// as the window allows, keeping its shape, between black bars; in a window of the picture's size every
// pixel shows unchanged. Without a graphics card the picture goes through the
// window's own surface, scaled here and sent a band of changed rows at a time; with one, through a
// streaming texture that takes only the changed parts and is shown whole. A picture equal to the one on
// screen is not sent again, unless the window's contents went stale (start, expose, show, restore,
// resize, a reset of the render device): then the next picture goes out whole. While it lives it
// watches for the window system resetting its render device and raises the lost flag it was given. A
// window that is destroyed takes its renderer, texture and surface with it.
class Presenter {
public:
    // How the picture reaches the window: the game takes the cheapest way there is; tests may ask for
    // the texture path where no graphics card offers it, through SDL's software renderer.
    enum class Route { Cheapest, Texture };

    Presenter(Window* window, int32_t width, int32_t height, bool& lost, Route route = Route::Cheapest);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Makes the presentation, anew after a loss.
    bool Create();
    // Shows a picture of the presentation's size, 32 bits a pixel. `onScreen` is the picture shown
    // last, or nullptr when there is none; only what differs from it is sent.
    // `changed`, when given, holds every part where the picture may differ from `onScreen`: those parts
    // are sent as they are, and nothing is compared.
    bool Show(const uint32_t* pixels, const uint32_t* onScreen, const std::vector<Rect>* changed = nullptr);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // Whether the next picture goes out whole.
    bool IsStale() const { return m_stale; }
    bool UsesWindowSurface() const { return m_useWindowSurface; }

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
    bool ShowOnWindowSurface(SDL_Window* window, const uint32_t* pixels, const std::vector<Rect>& parts);
    bool ShowThroughRenderer(const uint32_t* pixels, const std::vector<Rect>& parts);
    std::vector<Rect> PartsToSend(const uint32_t* pixels, const uint32_t* onScreen,
                                  const std::vector<Rect>* changed) const;

    Window* m_window;
    int32_t m_width;
    int32_t m_height;
    bool& m_lost;
    Route m_route;
    std::unique_ptr<SDL_Renderer, DestroyRenderer> m_renderer;
    std::unique_ptr<SDL_Texture, DestroyTexture> m_texture;
    bool m_useWindowSurface = false;
    bool m_stale = true;
    NearestScale m_scale;
    std::vector<SDL_Rect> m_sent;
};

}  // namespace platform
