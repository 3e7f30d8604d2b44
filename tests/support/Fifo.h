#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

// A named pipe that nobody writes to. A reader that opens it would wait for a writer for good: while
// the pipe lives, a watcher lets any such reader go on (it opens the pipe for writing and closes it
// again, so the reader sees an empty file) and remembers that one waited.
class WatchedFifo {
public:
    explicit WatchedFifo(std::string path);
    ~WatchedFifo();
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool ReaderWaited() const { return m_readerWaited; }

private:
    void Watch();

    std::string m_path;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_readerWaited { false };
    std::thread m_watcher;
};

}  // namespace testsupport
