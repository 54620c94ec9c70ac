#!/usr/bin/python3
"""Pillow's PCX decoder on the files kalmo_bench writes, for the side-by-side figures.

    KALMO_BENCH_PCX_ORDNER=/tmp/pcx build/kalmo_bench --benchmark_filter=Pcx
    bench/pillow_pcx_decode.py /tmp/pcx/bild8.pcx /tmp/pcx/bild4.pcx /tmp/pcx/bild1.pcx

For every file: five rounds of decodes, each round's mean, and the median of
the five (one line per file: "<file> median <ms> ms").
"""
import io
import statistics
import sys
import time

from PIL import Image

RUNDEN = 5
DEKODIERUNGEN = 40

for pfad in sys.argv[1:]:
    with open(pfad, 'rb') as f:
        daten = f.read()
    mittel = []
    for _ in range(RUNDEN):
        start = time.perf_counter()
        for _ in range(DEKODIERUNGEN):
            im = Image.open(io.BytesIO(daten))
            im.load()
        mittel.append((time.perf_counter() - start) / DEKODIERUNGEN)
    print(f"{pfad} median {statistics.median(mittel) * 1000:.3f} ms "
          f"(Pillow {Image.__version__}, {im.size[0]}x{im.size[1]} {im.mode})")
