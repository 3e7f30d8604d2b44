#!/bin/bash
# Runs the read-back test on a private X server of the given screen size.
# Usage: read_back.sh TEST_PROGRAM BUILD_FOLDER SCREEN
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/xvfb.sh"
trap kill_xvfb EXIT
start_xvfb "$3x24"
SDL_VIDEODRIVER=x11 "$1" "$2"
