#pragma once

#include <cstdint>
#include <memory>

#include "net/Link.h"
#include "net/Lockstep.h"

// The network game of a run: the host's port while it waits for its joiner, then the game in step.
struct NetPlay {
    std::unique_ptr<net::Listener> listener;  // the host, until the joiner is in
    net::JoinCode code{};
    uint16_t port = net::kDefaultPort;
    std::unique_ptr<net::Lockstep> game;      // the joiner's from the start, the host's once the joiner is in
};
