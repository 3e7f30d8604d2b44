#!/bin/bash
# The tests' X server lets in a client that connects just as its only other client leaves, as the game
# does after start_xvfb's probe and beside the scenarios' xdotool calls.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
trap kill_xvfb EXIT
start_xvfb 800x600x24
"$1" "${DISPLAY#:}"
echo PASS
