#include <string>

#include "play/Game.h"
#include "shell/Log.h"

namespace {

// "Kabloom 开发组" (the Kabloom team), three spaces and "游戏主循环花费时间：" (time taken by the main game
// loop), as GBK bytes.
constexpr char kStatusLabel[] =
    "Kabloom \xBF\xAA\xB7\xA2\xD7\xE9   "
    "\xD3\xCE\xCF\xB7\xD6\xF7\xD1\xAD\xBB\xB7\xBB\xA8\xB7\xD1\xCA\xB1\xBC\xE4\xA3\xBA";
// "毫秒" (milliseconds)
constexpr char kMillisecondsUnit[] = "\xBA\xC1\xC3\xEB";

constexpr platform::Rgb kResultColour{ 255, 0, 0 };
constexpr platform::Rgb kStatusColour{ 255, 255, 255 };
constexpr int32_t kResultX = 40;
constexpr int32_t kResultY = 10;
constexpr int32_t kStatusX = 40;
constexpr int32_t kStatusRise = 30;  // the status line starts this far above the bottom of the screen

// The first text opens the text font; what stopped it is logged then, once.
void LogTextProblem()
{
    switch (platform::TakeTextProblem()) {
    case platform::TextProblem::NoFontEngine:
        WriteLog("TTF_Init error");
        break;
    case platform::TextProblem::NoFont:
        WriteLog("Text font not found");
        break;
    case platform::TextProblem::None:
        break;
    }
}

void DrawText(platform::Screen& screen, platform::Rgb colour, int32_t x, int32_t y, const std::string& text)
{
    screen.DrawText(x, y, text, colour);
    LogTextProblem();
}

}  // namespace

void Game::ShowResult()
{
    if (!DecideResult())
        return;
    if (!m_screen) {
        WriteLog("GetDC error");
        return;
    }
    DrawText(*m_screen, kResultColour, kResultX, kResultY, m_strResult);
}

void Game::ShowFrameTime(uint32_t milliseconds)
{
    if (!m_screen)
        return;
    const std::string line = kStatusLabel + std::to_string(milliseconds) + kMillisecondsUnit;
    DrawText(*m_screen, kStatusColour, kStatusX, m_nScreenHeight - kStatusRise, line);
}
