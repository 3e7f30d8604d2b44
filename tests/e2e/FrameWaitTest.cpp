#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/keysym.h>
#include <poll.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"

// The frame wait in a real X window: it sleeps on the X connection and takes in what wakes it.
namespace {

using namespace platform;

// A wait that is never woken ends after this and leaves the key up: the test fails by what it sees.
constexpr uint32_t kLongWait = 5000;

class FrameWaitTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Startup()) << SDL_GetError();
        window = OpenGameWindow("Kabloom", 800, 600);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SysWMinfo info {};
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(SdlWindowOf(window), &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        display = info.info.x11.display;
        xWindow = info.info.x11.window;
        // What the window's start brought is taken in first.
        XSync(display, False);
        PollEvents();
    }

    void TearDown() override { Shutdown(); }

    // A press of the key in the game's window, as the server sends it, asked for on the connection.
    void AskForPressOn(::Display* connection, KeySym symbol)
    {
        XKeyEvent press {};
        press.type = KeyPress;
        press.display = connection;
        press.window = xWindow;
        press.root = DefaultRootWindow(connection);
        press.keycode = XKeysymToKeycode(connection, symbol);
        press.same_screen = True;
        ASSERT_NE(XSendEvent(connection, xWindow, True, KeyPressMask, reinterpret_cast<XEvent*>(&press)), 0);
    }

    // A press asked for on the game's own connection and not sent yet: only the wait's flush takes it
    // to the server, which sends it back.
    void AskForPress(KeySym symbol) { AskForPressOn(display, symbol); }

    platform::Window* window = nullptr;
    ::Display* display = nullptr;
    ::Window xWindow = 0;
};

TEST_F(FrameWaitTest, AKeyPressedWhileTheWaitSleepsIsDownWhenItEndsAndComesAtTheNextPoll)
{
    AskForPress(XK_F2);
    IdleWait(kLongWait);
    EXPECT_TRUE(IsKeyDown(KeyFromName("F2")));
    EXPECT_EQ(PollEvents().keysPressed, std::vector<int> { KeyFromName("F2") });
}

// Events are kept for the poll, in the order they came, and SDL's queue is left empty, so that the
// next wait sleeps again instead of finding them there at once.
TEST_F(FrameWaitTest, WhatWasTakenInBeforeAndDuringTheWaitIsKeptInOrderForThePoll)
{
    SDL_Event early {};
    early.type = SDL_KEYDOWN;
    early.key.keysym.scancode = SDL_SCANCODE_E;
    ASSERT_EQ(SDL_PushEvent(&early), 1);
    IdleWait(kLongWait);
    AskForPress(XK_F1);
    IdleWait(kLongWait);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    EXPECT_EQ(PollEvents().keysPressed, (std::vector<int> { KeyFromName("E"), KeyFromName("F1") }));
}

// A poll that finds nothing new on the connection leaves SDL alone, but a press another client sent,
// lying unread on the connection, is taken at the very next poll.
TEST_F(FrameWaitTest, APressLyingUnreadOnTheConnectionComesAtTheNextPoll)
{
    EXPECT_EQ(PollEvents().keysPressed, std::vector<int> {});
    ::Display* const other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    AskForPressOn(other, XK_F3);
    XSync(other, False);
    XCloseDisplay(other);
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    ASSERT_EQ(poll(&connection, 1, static_cast<int>(kLongWait)), 1) << "the press reaches the game's connection";
    EXPECT_EQ(PollEvents().keysPressed, std::vector<int> { KeyFromName("F3") });
}

// A wait of n ticks ends once the tick count has moved on by n, never in the tick before.
TEST_F(FrameWaitTest, AWaitNeverEndsBeforeItsTicksHavePassed)
{
    for (uint32_t ticks : { 1u, 2u, 7u, 7u, 7u, 7u, 7u, 7u, 7u, 7u, 30u, 30u, 30u }) {
        const uint32_t before = GetTickCount();
        IdleWait(ticks);
        EXPECT_GE(GetTickCount() - before, ticks);
    }
}

}  // namespace
