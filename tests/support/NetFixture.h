#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/Link.h"
#include "net/Lockstep.h"

namespace nettest {

// A host listening on a free loopback port, and its log.
struct TestHost {
    std::unique_ptr<net::Listener> listener;
    std::vector<std::string> log;
    net::LogLine Log()
    {
        return [this](const std::string& line) { log.push_back(line); };
    }
};

inline net::JoinCode Code(const char* text)
{
    return *net::ParseJoinCode(text);
}

inline TestHost Listen(const char* code)
{
    TestHost host;
    std::string error;
    host.listener = net::Listener::Open(0, Code(code), error);
    return host;
}

inline net::Address Loopback(const TestHost& host)
{
    return net::Address{ "127.0.0.1", host.listener->Port() };
}

// Serves the joiner running on its own thread until it is in (or `polls` passes of 10 ms are over);
// each pass is at `now` + its count times `stepMs` on the host's clock.
inline std::unique_ptr<net::Channel> ServeUntilIn(TestHost& host, uint32_t now, uint32_t stepMs, int polls = 300)
{
    for (int i = 0; i < polls; ++i) {
        if (auto channel = host.listener->Serve(10, now + static_cast<uint32_t>(i) * stepMs, host.Log()))
            return channel;
    }
    return nullptr;
}

}  // namespace nettest
