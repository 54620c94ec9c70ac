#!/usr/bin/env bash
# Kalmo's figures in one table, every row measured in this run:
#   bench/figures.sh [seconds per idle measurement, default 5]
# The benchmarks come from kalmo_bench (Google Benchmark, the median of five
# repetitions), the PCX rows decode the same file of each kind with Kalmo and
# with Pillow (Debian's python3-pil, the median of five rounds), and the
# rows of the whole program run the built kalmo on a copy of demo/ under
# KALMO_DISPLAY=headless and, under Xvfb, with the SDL window.
set -euo pipefail
. "$(dirname "$0")/../scripts/display.sh"
cd "$(dirname "$0")/.."
seconds=${1:-5}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j8 --target kalmo kalmo_bench >/dev/null
work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The window's benchmarks use SDL's offscreen video driver.
SDL_VIDEODRIVER=offscreen KALMO_BENCH_PCX_ORDNER="$work" build/kalmo_bench --benchmark_min_time=0.5 \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_filter='BM_EinZyklus128Kanaele|BM_Alle128FelderZeichnen|BM_PcxDekodieren1024x768|BM_Fenster128FelderDurchgang|BM_TasteImFensterBisAntwort|BM_Terminal' \
  >"$work/bench.json" 2>/dev/null
/usr/bin/python3 bench/pillow_pcx_decode.py "$work"/bild{8,4,1}.pcx >"$work/pillow.txt"

bench/measure_kalmo.py "$PWD/build/kalmo" "$PWD/demo" headless "$seconds" >"$work/headless.txt"
bench/measure_kalmo.py "$PWD/build/kalmo" "$PWD/demo" tty "$seconds" >"$work/tty.txt"
display_sicherstellen
bench/measure_kalmo.py "$PWD/build/kalmo" "$PWD/demo" sdl "$seconds" >"$work/sdl.txt"

/usr/bin/python3 - "$work" <<'EOF'
import json, re, sys
work = sys.argv[1]
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
bench = {}
taste = {}
for b in json.load(open(f"{work}/bench.json"))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    # the PCX runs keep their kind (/8, /4, /1), the others their plain name
    name = b["run_name"]
    if not name.startswith("BM_PcxDekodieren"):
        name = name.split("/")[0]
    bench[name] = b["real_time"] * scale[b["time_unit"]]  # microseconds
    if name == "BM_TasteImFensterBisAntwort":
        taste = {"mean": b["mean_ms"], "max": b["max_ms"]}
pillow_ms = {int(m.group(1)): float(m.group(2)) for m in
             re.finditer(r"bild(\d)\.pcx median ([0-9.]+) ms", open(f"{work}/pillow.txt").read())}
def figures(name):
    return {k: float(v) for k, v in (l.strip().split("=") for l in open(f"{work}/{name}.txt"))}
h, s, t = figures("headless"), figures("sdl"), figures("tty")
kalmo_pcx_ms = {bits: bench[f"BM_PcxDekodieren1024x768/{bits}"] / 1e3 for bits in (8, 4, 1)}
pcx_kinds = {8: "256 colours", 4: "4 planes", 1: "1 bit"}
rows = [
    ("one cycle of 128 channels", f"{bench['BM_EinZyklus128Kanaele']:.2f} us", "< 10 us",
     bench["BM_EinZyklus128Kanaele"] < 10),
    ("drawing all 128 fields of a picture", f"{bench['BM_Alle128FelderZeichnen']:.1f} us",
     "< 100 us", bench["BM_Alle128FelderZeichnen"] < 100),
    ("a pass of 128 changed fields in the window",
     f"{bench['BM_Fenster128FelderDurchgang']:.0f} us", "< 300 us",
     bench["BM_Fenster128FelderDurchgang"] < 300),
    ("key in the window to the answer (mean/max)",
     f"{taste['mean']:.1f} ms / {taste['max']:.1f} ms", "< 50 ms", taste["max"] < 50),
    ("start to menu (headless / sdl)",
     f"{h['start_to_menu_ms']:.1f} ms / {s['start_to_menu_ms']:.1f} ms", "< 100 ms",
     max(h["start_to_menu_ms"], s["start_to_menu_ms"]) < 100),
    ("CPU idle in the menu (headless / sdl)",
     f"{h['idle_menu_percent']:.2f} % / {s['idle_menu_percent']:.2f} %", "< 1 %",
     max(h["idle_menu_percent"], s["idle_menu_percent"]) < 1),
    ("CPU in a picture, 1 s cycle (headless / sdl)",
     f"{h['idle_picture_percent']:.2f} % / {s['idle_picture_percent']:.2f} %", "< 1 %",
     max(h["idle_picture_percent"], s["idle_picture_percent"]) < 1),
    ("terminal: full redraw of 200x60", f"{bench['BM_TerminalVollbild200x60'] / 1e3:.1f} ms",
     "< 20 ms", bench["BM_TerminalVollbild200x60"] < 20e3),
    ("terminal: a cycle that changes three values",
     f"{bench['BM_TerminalDreiWerte200x60']:.0f} us", "-", True),
    ("CPU in a picture, 1 s cycle, terminal (tmux 100x30)", f"{t['idle_picture_percent']:.2f} %",
     "< 1 %", t["idle_picture_percent"] < 1),
    ("resident memory headless (own memory)",
     f"{h['rss_mb']:.1f} MB ({h['rss_anon_mb']:.1f} MB)", "< 10 MB", h["rss_mb"] < 10),
    ("resident memory with the SDL window (own memory)",
     f"{s['rss_mb']:.1f} MB ({s['rss_anon_mb']:.1f} MB)", "< 30 MB", s["rss_mb"] < 30),
]
rows[4:4] = [
    (f"PCX 1024x768 {pcx_kinds[bits]} decode: Kalmo / Pillow",
     f"{kalmo_pcx_ms[bits]:.2f} ms / {pillow_ms[bits]:.2f} ms = "
     f"{pillow_ms[bits] / kalmo_pcx_ms[bits]:.1f}x", ">= 2x",
     pillow_ms[bits] / kalmo_pcx_ms[bits] >= 2) for bits in (8, 4, 1)]
print(f"| {'figure':<46} | {'measured':<34} | {'target':<8} | met |")
print(f"|{'-' * 48}|{'-' * 36}|{'-' * 10}|-----|")
for name, value, target, ok in rows:
    print(f"| {name:<46} | {value:<34} | {target:<8} | {'yes' if ok else 'NO':<3} |")
for k, f in (("headless", h), ("sdl", s), ("tty", t)):
    if f["exit_code"] != 0:
        print(f"kalmo ({k}) ended with exit code {int(f['exit_code'])} after SIGTERM")
EOF
