#!/usr/bin/python3
"""Pillow's PCX decoder on the file kalmo_bench writes, for the side-by-side figure.

    KALMO_BENCH_PCX=/tmp/bild.pcx build/kalmo_bench --benchmark_filter=Pcx
    bench/pillow_pcx_decode.py /tmp/bild.pcx
"""
import sys
import time

from PIL import Image

pfad = sys.argv[1]
with open(pfad, 'rb') as f:
    daten = f.read()
import io

runden = 200
beste = None
start_alle = time.perf_counter()
for _ in range(runden):
    t = time.perf_counter()
    im = Image.open(io.BytesIO(daten))
    im.load()
    d = time.perf_counter() - t
    beste = d if beste is None or d < beste else beste
mittel = (time.perf_counter() - start_alle) / runden
print(f"Pillow {Image.__version__}: {im.size[0]}x{im.size[1]} {im.mode}: "
      f"mean {mittel * 1000:.2f} ms, best {beste * 1000:.2f} ms per decode")
