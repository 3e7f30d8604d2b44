#include "support/Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

WatchedFifo::WatchedFifo(std::string path)
    : m_path(std::move(path))
{
    if (mkfifo(m_path.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo failed: " + m_path);
    m_watcher = std::thread([this] { Watch(); });
}

WatchedFifo::~WatchedFifo()
{
    m_stop = true;
    m_watcher.join();
}

// Opening for writing without blocking succeeds only while a reader has the pipe open.
void WatchedFifo::Watch()
{
    while (!m_stop) {
        const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            m_readerWaited = true;
            close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace testsupport
