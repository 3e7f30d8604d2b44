#include "shell/PadBindings.h"

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "play/Game.h"

void BindPads(const Game& game)
{
    using namespace platform;
    const bool twoPlayers = game.m_bTwoPlayer == 1;
    SetPadKeys(0, { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, twoPlayers ? VK_RCONTROL : VK_SPACE });
    SetPadKeys(1, twoPlayers ? PadKeys { VK_E, VK_D, VK_S, VK_F, VK_SPACE } : PadKeys {});
    const bool inGame = game.m_nGameStatus == Playing || game.m_nGameStatus == Paused;
    SetPadStartKey(inGame ? VK_F3 : VK_F2);
}
