/*
 * Ties the game to one platform screen. DDraw_Init turns each way of failing to open into a log
 * line and false, and the fill and blit helpers hand their arguments on to whichever screen the
 * caller names. DDraw_Free lets go of the map, player and bomb surfaces before the control panel
 * picture and the screen itself.
 */
#include "play/Game.h"

#include "shell/Log.h"

// The screen opens in one step for the game window at the display mode; both its buffers start black
// and everything drawn on it is clipped to it.
bool Game::DDraw_Init()
{
    platform::ScreenProblem problem = platform::ScreenProblem::None;
    m_screen = platform::Screen::Open(m_hWnd, m_nScreenWidth, m_nScreenHeight, m_nBitsPerPixel, problem);
    switch (problem) {
    case platform::ScreenProblem::None:
        return true;
    case platform::ScreenProblem::NoWindow:
        WriteLog("SetCooperativeLevel Failed");
        return false;
    case platform::ScreenProblem::UnsupportedMode:
    case platform::ScreenProblem::NoPresentation:
        WriteLog("SetDisplayMode Failed");
        return false;
    }
    return false;
}

// Stops at the first release that fails, so the steps after it do not run and the screen is still
// held when false comes back.
bool Game::DDraw_Free()
{
    if (!m_GameMap.FreeCellSurface()) {
        WriteLog("Map FreeCellSurface error");
        return false;
    }
    if (!PlayerSurface_Free()) {
        WriteLog("PlayerSurface Free error");
        return false;
    }
    if (!BombSurface_Free()) {
        WriteLog("BombSurface Free error");
        return false;
    }
    m_lpddsControlPanel.reset();
    m_screen.reset();
    return true;
}

std::unique_ptr<platform::Picture> Game::DDraw_CreateSurface(int32_t width, int32_t height)
{
    return platform::MakePicture(width, height);
}

bool Game::DDraw_FillSurface(platform::Screen* screen, uint32_t colour, const platform::Rect* rect)
{
    // No screen counts as success here, whereas DDraw_Blit answers false for the same case.
    if (!screen)
        return true;
    if (rect)
        screen->Fill(colour, *rect);
    else
        screen->Fill(colour);
    return true;
}

bool Game::DDraw_Blit(const platform::Picture* source, int32_t x, int32_t y, int32_t width, int32_t height,
                      platform::Screen* destination, int32_t useColourKey)
{
    return destination && destination->Draw(source, x, y, width, height, useColourKey != 0);
}
