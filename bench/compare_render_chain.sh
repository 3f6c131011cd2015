#!/usr/bin/env bash
# The engine's chain against an ffmpeg filter chain doing the same work, as
# whole processes in one hyperfine run; prints the CPU time ratio (ours / ffmpeg).
# Usage: bench/compare_render_chain.sh RENDER_CHAIN_BINARY [MP3]   (default: a 3-minute MP3 made here)
set -euo pipefail
bin=${1:?usage: compare_render_chain.sh RENDER_CHAIN_BINARY [MP3]}
file=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$file" ]; then
  file="$work/three-minutes.mp3"
  ffmpeg -v error -f lavfi -i "sine=f=440:d=180,aformat=channel_layouts=stereo" \
    -f lavfi -i "anoisesrc=d=180:a=0.05" -filter_complex amix=inputs=2 -ar 44100 -ac 2 -c:a libmp3lame -b:a 192k "$file"
fi
hyperfine --warmup 1 --runs 5 --export-json "$work/h.json" \
  -n ours "$bin '$file' --tempo 1.1" \
  -n ffmpeg "ffmpeg -v error -filter_threads 1 -i '$file' -af \"atempo=1.1,equalizer=f=350:t=o:w=2.5:g=5,equalizer=f=1000:t=o:w=2.5:g=-3,equalizer=f=5000:t=o:w=2.5:g=4,aecho=0.8:0.7:40|60|80:0.4|0.3|0.2,volume=0.8\" -f null -"
python3 - "$work/h.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
cpu = {k: v["user"] + v["system"] for k, v in r.items()}
wall = {k: v["mean"] for k, v in r.items()}
print(f"CPU time  ours {cpu['ours']:.3f} s  ffmpeg {cpu['ffmpeg']:.3f} s  ratio {cpu['ours'] / cpu['ffmpeg']:.2f}")
print(f"wall time ours {wall['ours']:.3f} s  ffmpeg {wall['ffmpeg']:.3f} s  ratio {wall['ours'] / wall['ffmpeg']:.2f}")
print(f"ours runs at {180 / cpu['ours']:.0f}x real time per CPU second")
PY
