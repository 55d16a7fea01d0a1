#!/usr/bin/env bash
# velmora-scr-cpu: what the paced velmora.scr costs under Wine (every
# process of its prefix, and Xvfb) against velmora and Xvfb, both at the
# defaults (600 steps a frame, a frame every 20 ms) on a private 1920x1080
# screen, in interleaved rounds with the median ratio (bench/cpurounds.sh).
# Usage: bench/velmora-scr-cpu.sh VELMORA_SCR VELMORA [ROUNDS [SECONDS]]    (defaults 5 rounds of 15 s)
exec bash "$(dirname "$0")/cpurounds.sh" "${3:-5}" "${4:-15}" "scr:$1" "x11:$2"
