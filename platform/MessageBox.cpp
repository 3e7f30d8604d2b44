#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/Window.h"

namespace platform {

namespace {

constexpr int kCloseSignals[] = { SIGTERM, SIGINT };
constexpr auto kCloserStep = std::chrono::milliseconds(10);

MessageBoxHook g_messageBoxHook;
volatile sig_atomic_t g_closeSignal = 0;  // the close request that came while a box showed
bool g_closing = false;                    // a close request ended a box: no further box shows

bool HasDisplay()
{
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && SDL_strcasecmp(driver, "dummy") == 0)
        return false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        if (current && std::strcmp(current, "dummy") == 0)
            return false;
    }
    return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
}

// A close request waiting in the window system's queue, or one that already ended a box.
bool CloseIsAsked()
{
    if (g_closing)
        return true;
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// A box that cannot be shown still tells its reader why: caption and text go to standard error.
void WriteBoxToStandardError(const std::string& text, const std::string& caption)
{
    const std::string line = caption + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void NoteCloseSignal(int signal)
{
    g_closeSignal = signal;
}

// The window system shows the box from a process of its own and waits for it: ending every process
// this one started ends that wait.
void EndChildProcesses()
try {
    const pid_t self = getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const size_t commandEnd = line.rfind(')');
        if (commandEnd == std::string::npos)
            continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + commandEnd + 1, " %c %ld", &state, &parent) == 2 && parent == self)
            kill(static_cast<pid_t>(std::stol(name)), SIGKILL);
    }
} catch (...) {
    // a process list that changed under the walk is walked again at the closer's next step
}

// Shows the box until it is dismissed or a close request (SIGTERM, SIGINT) arrives. A close request
// ends the box and is then handed to the handler it would have reached without the box, which turns
// it into the window system's quit event. Returns whether the box showed.
bool ShowBoxUntilClosed(const std::string& text, const std::string& caption)
{
    struct sigaction noting {};
    noting.sa_handler = NoteCloseSignal;
    sigemptyset(&noting.sa_mask);
    struct sigaction before[std::size(kCloseSignals)] {};
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) {
        sigaction(kCloseSignals[i], nullptr, &before[i]);
        if (before[i].sa_handler != SIG_IGN)
            sigaction(kCloseSignals[i], &noting, nullptr);
    }
    g_closeSignal = 0;

    std::atomic<bool> boxEnded { false };
    std::thread closer([&boxEnded] {
        while (!boxEnded) {
            if (g_closeSignal)
                EndChildProcesses();
            std::this_thread::sleep_for(kCloserStep);
        }
    });
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
    boxEnded = true;
    closer.join();

    for (size_t i = 0; i < std::size(kCloseSignals); ++i)
        sigaction(kCloseSignals[i], &before[i], nullptr);
    if (!g_closeSignal)
        return shown == 0;
    g_closing = true;
    raise(g_closeSignal);
    return true;
}

}  // namespace

void MessageBox(const std::string& text, const std::string& caption)
{
    if (g_messageBoxHook) {
        g_messageBoxHook(text, caption);
        return;
    }
    if (HasDisplay() && !CloseIsAsked() && ShowBoxUntilClosed(text, caption))
        return;
    WriteBoxToStandardError(text, caption);
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    g_messageBoxHook = std::move(hook);
}

}  // namespace platform
