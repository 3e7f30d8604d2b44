#pragma once

#include "platform/Surface.h"

namespace testsupport {

// The description the game gives for its primary surface with one back buffer.
inline platform::SurfaceDesc FlippingChainDesc()
{
    platform::SurfaceDesc desc;
    desc.size = platform::kSurfaceDescSize;
    desc.flags = platform::DDSD_CAPS | platform::DDSD_BACKBUFFERCOUNT;
    desc.backBufferCount = 1;
    desc.caps = platform::DDSCAPS_PRIMARYSURFACE | platform::DDSCAPS_FLIP | platform::DDSCAPS_COMPLEX;
    return desc;
}

}  // namespace testsupport
