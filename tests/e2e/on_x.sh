#!/bin/bash
# Runs a test program on a private X server (1024x768 unless a screen is given after it).
# Usage: on_x.sh TEST_PROGRAM [SCREEN]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/xvfb.sh"
trap kill_xvfb EXIT
start_xvfb "${2:-1024x768}x24"
SDL_VIDEODRIVER=x11 "$1"
