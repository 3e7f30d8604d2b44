/*
 * Holds the one game object and runs it frame by frame. Game_Init prepares the pictures and the
 * two player records, then GameStatus_Init sets up a new game on a chosen map; F1 and F4 go
 * through the same set-up again. Each Game_Frame first looks for reasons to stop, then lets the
 * function keys change m_nGameStatus, composes and presents the picture, and waits out the rest of
 * its time. The bombs and the computer opponent read that status to know whether they may act.
 */
#include "play/Game.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "config/GameConfig.h"
#include "play/ResultTexts.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "shell/Log.h"
#include "sound/Sound.h"

namespace {

constexpr uint32_t kKeyGate = 500;           // ms between two accepted function keys
constexpr uint32_t kFrameTime = 30;          // shortest frame, in ms
constexpr uint32_t kBackgroundColour = 0x5DAD;
constexpr int32_t kPanelX = 645;
constexpr int32_t kPanelWidth = 160;
constexpr int32_t kPanelHeight = 600;

// The optional is built on first use and can be emptied and refilled in place, which RenewGame
// relies on.
std::optional<Game>& Instance()
{
    static std::optional<Game> game(std::in_place);
    return game;
}

const char* WinnerText(int32_t winnerSide)
{
    return winnerSide == 0 ? kRedWinsText : kBlueWinsText;
}

}  // namespace

Game& TheGame()
{
    return *Instance();
}

// Pointers into the old game's map, players or pictures are dead afterwards and must be fetched
// again through TheGame.
void RenewGame()
{
    Instance().reset();
    Instance().emplace();
}

Game::Game()
{
}

Game::~Game()
{
    // Whatever DDraw_Free did not get to goes now.
    for (CellType& cell : m_GameMap.m_vtBitmap)
        cell.lpddsCell.reset();
    for (auto& set : m_lpddsPlayer) {
        for (auto& picture : set)
            picture.reset();
    }
    for (auto& picture : m_lpddsBomb)
        picture.reset();
    m_lpddsControlPanel.reset();
    m_screen.reset();
}

bool Game::Game_Init()
{
    if (!DDraw_Init()) {
        WriteLog("DDraw_Init error");
        return false;
    }
    if (!m_GameMap.LoadCellSurface()) {
        WriteLog("LoadCellSurface error");
        return false;
    }
    if (!PlayerSurface_Init()) {
        WriteLog("PlayerSurface Init error");
        return false;
    }
    if (!BombSurface_Init()) {
        WriteLog("BombSurface Init error");
        return false;
    }
    if (!ControlPanelSurface_Init()) {
        WriteLog("ControlPanelSurface Init error");
        return false;
    }

    const Player first;
    const Player second;
    // Both records must exist before GameStatus_Init, which only fills those it finds.
    m_vtPlayer.push_back(first);
    m_vtPlayer.push_back(second);

    if (!GameStatus_Init()) {
        WriteLog("GameStatus Init error");
        return false;
    }
    return true;
}

bool Game::GameStatus_Init()
{
    const std::string folder = GetAppFolder() + "/map";
    std::vector<std::string> names;
    if (!GetMapFileList(folder, names)) {
        WriteLog("GetMapFileList error");
        return false;
    }
    if (names.empty()) {
        WriteLog("Map folder has no map file");
        return false;
    }
    std::srand(platform::GetTickCount());
    std::string name = names[static_cast<size_t>(std::rand()) % names.size()];
    // A requested map wins over the random one only if the folder holds it; the request is then
    // dropped, so it serves a single set-up.
    if (std::find(names.begin(), names.end(), m_strNextMap) != names.end())
        name = m_strNextMap;
    m_strNextMap.clear();
    if (!m_GameMap.LoadMap(folder + "/" + name)) {
        WriteLog("LoadMap error");
        return false;
    }

    const GameConfig& config = TheConfig();
    m_ComputerOpponent.m_nSide = 1;
    m_ComputerOpponent.m_nStepInterval = config.GetStepInterval();
    m_ComputerOpponent.m_nColumn = 0;
    m_ComputerOpponent.m_nRow = 0;
    m_ComputerOpponent.m_bHit = 0;
    m_ComputerOpponent.m_nFacing = FacingDown;

    // The first player starts at the bottom left, the second at the top left: with 13 rows, in
    // rows 12 and 0.
    for (size_t i = 0; i < m_vtPlayer.size(); ++i) {
        Player& player = m_vtPlayer[i];
        player.m_nSide = i == 0 ? 0 : 1;
        player.m_bMainPlayer = i == 0 ? 1 : 0;
        player.m_nStepInterval = static_cast<uint32_t>(config.GetStepInterval());
        player.m_nRow = i == 0 ? m_GameMap.m_nRows - 1 : 0;
        player.m_nColumn = 0;
        player.m_bHit = 0;
        player.m_BombList.Reset();
        // Points into m_vtPlayer itself, so adding records later could move them and leave this
        // pointer dangling until the next set-up.
        player.m_BombList.m_pPlayer = &player;
        player.m_BombList.m_dwBombInterval = static_cast<uint32_t>(config.GetBombInterval());
        player.m_BombList.m_dwChangeInterval = static_cast<uint32_t>(config.GetBombChangeInterval());
        player.m_BombList.m_dwPowerInterval = static_cast<uint32_t>(config.GetBombPowerInterval());
        player.m_nFacing = FacingDown;
    }

    m_dwLastKeyTick = 0;
    m_bResultDecided = false;
    m_strResult.clear();
    m_nGameStatus = Ready;
    return true;
}

bool Game::GetMapFileList(const std::string& folder, std::vector<std::string>& names)
{
    // One subfolder makes the whole listing fail, though names starting with a dot are passed over
    // before that test.
    for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
        if (entry.name.empty() || entry.name.front() == '.')
            continue;
        if (entry.isDirectory)
            return false;
        names.push_back(entry.name);
    }
    return true;
}

bool Game::Game_Frame()
{
    m_dwFrameStartTick = platform::GetTickCount();
    const uint32_t now = platform::GetTickCount();

    if (m_nGameStatus != Paused)
        m_dwPauseTick = 0;

    if (m_bClosing) {
        WriteLog("WindowClose");
        return false;
    }
    if (platform::IsKeyHeld(platform::VK_ESCAPE)) {
        WriteLog("Game: Escape is press");
        platform::PostMessage(m_hWnd, platform::WM_CLOSE, 0, 0);
        m_bClosing = true;
        return false;
    }
    if (!m_screen || !platform::IsWindow(m_hWnd)) {
        WriteLog("Init is not ok");
        return false;
    }

    // Keys are read as held, not as pressed, so without the gate one press would act in frame
    // after frame. A gap of exactly 500 ms is still too short.
    if (now - m_dwLastKeyTick > kKeyGate) {
        if (platform::IsKeyHeld(platform::VK_F4)) {
            m_bTwoPlayer = m_bTwoPlayer == 1 ? 0 : 1;
            GameStatus_Init();
            // Must follow GameStatus_Init, which zeroes this tick; set earlier, it would be lost
            // and the held key could switch the mode back in the next frame.
            m_dwLastKeyTick = now;
        }

        // The else-if chain lets F3 do one thing per frame; with separate tests a pause would be
        // lifted again in the same pass.
        if (m_nGameStatus == Ready && platform::IsKeyHeld(platform::VK_F2)) {
            m_nGameStatus = Playing;
            m_dwLastKeyTick = now;
            WriteLog("Game Start");
            Sound_Play(Cue::GameStarted);
        } else if (m_nGameStatus == Playing && platform::IsKeyHeld(platform::VK_F3)) {
            m_nGameStatus = Paused;
            // Bombs freeze their age against this tick: one laid at 1000 and paused here at 2200
            // keeps an age of 1200 until play resumes.
            m_dwPauseTick = platform::GetTickCount();
            m_dwLastKeyTick = now;
            WriteLog("Game Pause");
            Sound_Play(Cue::Paused);
        } else if (m_nGameStatus == Paused && platform::IsKeyHeld(platform::VK_F3)) {
            m_nGameStatus = Playing;
            m_dwLastKeyTick = now;
            WriteLog("Game Play");
            Sound_Play(Cue::Resumed);
        }

        if (platform::IsKeyHeld(platform::VK_F1) && !GameStatus_Init()) {
            m_dwLastKeyTick = now;
            WriteLog("GameStatus ReInit error");
            return false;
        }
    }

    ComposeFrame(now);

    if (!m_screen->Present())
        return false;
    WaitFrameEnd(kFrameTime);
    return true;
}

// Draws the frame on the back buffer: background, map, the players in play with their bombs, the
// computer opponent when one plays, the control panel, the result and the status line, which shows the
// time since `start`.
void Game::ComposeFrame(uint32_t start)
{
    platform::Screen* const back = m_screen.get();
    DDraw_FillSurface(back, kBackgroundColour, nullptr);
    m_GameMap.DrawMap(back);
    for (Player& player : m_vtPlayer) {
        if (player.m_bMainPlayer || m_bTwoPlayer == 1) {
            player.UpdatePlayer(back);
            player.m_BombList.UpdateBombs(back);
        }
    }
    // Runs after the bombs, so an opponent caught by a blast in this frame is no longer drawn in
    // it.
    if (m_bTwoPlayer == 0)
        m_ComputerOpponent.UpdateOpponent(back);
    DDraw_Blit(m_lpddsControlPanel.get(), kPanelX, 0, kPanelWidth, kPanelHeight, back, 0);
    ShowResult();
    ShowFrameTime(platform::GetTickCount() - start);
}

// Decides the result once, then keeps the game Over in every frame until a new game starts.
// Returns whether a result stands.
bool Game::DecideResult()
{
    if (!m_bResultDecided) {
        if (m_vtPlayer.empty() || (m_bTwoPlayer == 1 && m_vtPlayer.size() < 2))
            return false;
        const Player& a = m_vtPlayer[0];
        const int32_t aSide = a.m_nSide;
        const bool aHit = a.m_bHit != 0;
        const int32_t bSide = m_bTwoPlayer == 1 ? m_vtPlayer[1].m_nSide : m_ComputerOpponent.m_nSide;
        const bool bHit = (m_bTwoPlayer == 1 ? m_vtPlayer[1].m_bHit : m_ComputerOpponent.m_bHit) != 0;

        // The draw has to be tested first, or two hits would count as a win for the first player.
        if (aHit && bHit)
            m_strResult = kDrawText;
        else if (bHit)
            m_strResult = WinnerText(aSide);
        else if (aHit)
            m_strResult = WinnerText(bSide);
        else
            return false;
        // From here on further hits change neither the text nor the winner; GameStatus_Init clears
        // the flag.
        m_bResultDecided = true;
        Sound_Play(aHit && bHit ? Cue::Drawn : Cue::Won);
    }
    // No F2 or F3 branch in Game_Frame accepts this status, so those keys do nothing until a new
    // game is set up.
    m_nGameStatus = Over;
    return true;
}

// Holds the frame to its shortest time, sleeping until the frame's end or until a key comes.
void Game::WaitFrameEnd(uint32_t limit)
{
    for (;;) {
        const uint32_t spent = platform::GetTickCount() - m_dwFrameStartTick;
        // Checked before the subtraction below, so limit - spent cannot wrap: 12 ms spent of 30
        // leaves 18 to sleep. An early wake-up merely goes round again.
        if (spent >= limit)
            return;
        if (platform::IsKeyHeld(platform::VK_ESCAPE)) {
            WriteLog("Waiting: Escape is press");
            platform::PostMessage(m_hWnd, platform::WM_CLOSE, 0, 0);
            // The next Game_Frame sees this flag and ends before reading any key.
            m_bClosing = true;
            return;
        }
        platform::IdleWait(limit - spent);
    }
}
