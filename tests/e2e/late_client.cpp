// A client still connecting to the X server when the only other client leaves: it must be let in.
// An X server that resets on its last client's leave drops it, and a game started then finds no
// display. Usage: late_client DISPLAY_NUMBER; exits 0 when the late client is let in.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// The server's socket in the abstract namespace, as Xlib reaches it first.
int Connect(const std::string& number)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + number;
    path.copy(address.sun_path + 1, sizeof address.sun_path - 2);
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return -1;
    return fd;
}

// The connection set-up without authorization; true when the server answers Success.
bool SetUp(int fd)
{
    const uint8_t request[12] = { 'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    if (send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request))
        return false;
    uint8_t status = 0;
    return recv(fd, &status, 1, 0) == 1 && status == 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const int first = Connect(argv[1]);
    if (first < 0 || !SetUp(first)) {
        std::fprintf(stderr, "the first client was not let in\n");
        return 2;
    }
    const int late = Connect(argv[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    close(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (late < 0 || !SetUp(late)) {
        std::fprintf(stderr, "the client connecting as the last one left was dropped\n");
        return 1;
    }
    return 0;
}
