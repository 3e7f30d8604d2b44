#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/GameMap.h"
#include "play/ComputerOpponent.h"
#include "play/Records.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/Window.h"

enum GameStatus : int32_t {
    Ready = 0,
    Playing = 2,
    Paused = 3,
    Over = 4,
};

enum BombPicture { BombStart, BombAct, BombMStop, BombRStop, BombCStop, BombPictureCount };
enum PlayerPicture { Up1, Up2, Down1, Down2, Left1, Left2, Right1, Right2, PlayerPictureCount };
enum PlayerSet { RedSet, GreenSet, PlayerSetCount };

// The one game of the program: display, pictures, map, players, opponent, status and result.
class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Game_Init();
    bool Game_Frame();
    bool GameStatus_Init();
    bool GetMapFileList(const std::string& folder, std::vector<std::string>& names);
    void WaitFrameEnd(uint32_t limit);

    bool DDraw_Init();
    bool DDraw_Free();
    std::unique_ptr<platform::Picture> DDraw_CreateSurface(int32_t width, int32_t height);
    bool DDraw_FillSurface(platform::Screen* screen, uint32_t colour, const platform::Rect* rect);
    bool DDraw_Blit(const platform::Picture* source, int32_t x, int32_t y, int32_t width, int32_t height,
                    platform::Screen* destination, int32_t useColourKey);

    std::unique_ptr<platform::Picture> LoadSpriteSurface(const std::string& path, const std::string& tag,
                                                         int32_t width, int32_t height);
    bool PlayerSurface_Init();
    bool BombSurface_Init();
    bool ControlPanelSurface_Init();
    bool PlayerSurface_Free();
    bool BombSurface_Free();

    void ShowResult();
    void ShowFrameTime(uint32_t milliseconds);

    void BlastCell(int32_t row, int32_t column);

    // Display state
    int32_t m_nScreenWidth = 800;
    int32_t m_nScreenHeight = 600;
    int32_t m_nBitsPerPixel = 32;
    std::unique_ptr<platform::Screen> m_screen;  // its back buffer takes every frame, its front is shown
    std::unique_ptr<platform::Picture> m_lpddsControlPanel;
    platform::Window* m_hWnd = nullptr;

    bool m_bClosing = false;
    std::unique_ptr<platform::Picture> m_lpddsBomb[BombPictureCount];
    uint32_t m_dwPauseTick = 0;
    int32_t m_nGameStatus = Ready;
    GameMap m_GameMap;
    std::unique_ptr<platform::Picture> m_lpddsPlayer[PlayerSetCount][PlayerPictureCount];
    int32_t m_bTwoPlayer = 1;
    ComputerOpponent m_ComputerOpponent;
    std::vector<Player> m_vtPlayer;
    bool m_bResultDecided = false;
    std::string m_strResult;  // GBK bytes
    uint32_t m_dwLastKeyTick = 0;
    uint32_t m_dwFrameStartTick = 0;
    std::string m_strNextMap;  // a map of map/ named for the next game only; empty picks at random

private:
    friend struct FrameBench;  // bench/FrameBench.cpp times the composition of a frame on its own

    void ComposeFrame(uint32_t start);
    bool DecideResult();
};

// The one game of the process.
Game& TheGame();
// Replaces it with a freshly constructed one (tests start every case from a new game).
void RenewGame();
