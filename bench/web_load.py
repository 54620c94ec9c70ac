#!/usr/bin/python3
"""The browser view under load: many live viewers of the first picture.

    bench/web_load.py KALMO_BINARY DEMO_DIR [VIEWERS [SECONDS]]

Runs kalmo in a copy of the demo plant on the simulation with a 1 s cycle
and the view on a free loopback port. First one viewer watches for SECONDS
(the baseline), then VIEWERS viewers (default 100, at most 200) each load
/bild/1, its picture and its event stream, as a browser does, and watch for
SECONDS (default 30, at most 120). Every event carries the cycle's time
stamp; a viewer's delay is the time from that stamp until the event is
read. Measured from outside through /proc: kalmo's CPU share in both
phases. Prints one line "name=value" per figure. Loopback only, bounded in
count and time; kalmo is ended at the end.
"""
import json
import os
import selectors
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
HOST = "127.0.0.1"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        rest = f.read().rsplit(")", 1)[1].split()
    return (int(rest[11]) + int(rest[12])) / TICK


def free_port():
    s = socket.socket()
    s.bind((HOST, 0))
    port = s.getsockname()[1]
    s.close()
    return port


def get(port, path):
    """One whole answer of a GET (the body is not parsed)."""
    with socket.create_connection((HOST, port), timeout=10) as s:
        s.sendall(f"GET {path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                return data
            data += chunk


class Viewer:
    """One event stream read without blocking; the delays of its events."""

    def __init__(self, port):
        self.sock = socket.create_connection((HOST, port), timeout=10)
        self.sock.sendall(b"GET /ereignisse?bild=1 HTTP/1.1\r\nHost: x\r\n\r\n")
        self.sock.setblocking(False)
        self.buffer = b""
        self.delays_ms = []
        self.stamps = []
        self.first = True

    def read(self, now_ms):
        try:
            chunk = self.sock.recv(65536)
        except BlockingIOError:
            return True
        if not chunk:
            return False
        self.buffer += chunk
        while True:
            start = self.buffer.find(b"event: felder\ndata: ")
            if start < 0:
                break
            end = self.buffer.find(b"\n\n", start)
            if end < 0:
                break
            data = json.loads(self.buffer[start + 20:end])
            self.buffer = self.buffer[end + 2:]
            if self.first:  # the full state on connecting
                self.first = False
                continue
            self.delays_ms.append(now_ms - data["zeit_ms"])
            self.stamps.append(data["zeit_ms"])
        return True


def watch(viewers, seconds):
    sel = selectors.DefaultSelector()
    for v in viewers:
        sel.register(v.sock, selectors.EVENT_READ, v)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for key, _ in sel.select(timeout=0.5):
            if not key.data.read(time.time() * 1000):
                sel.unregister(key.fileobj)
    sel.close()


def phase(pid, viewers, seconds):
    cpu0, t0 = cpu_seconds(pid), time.monotonic()
    watch(viewers, seconds)
    cpu = (cpu_seconds(pid) - cpu0) / (time.monotonic() - t0) * 100
    delays = sorted(d for v in viewers for d in v.delays_ms)
    stamps = sorted(set(s for v in viewers for s in v.stamps))
    cycles = [b - a for a, b in zip(stamps, stamps[1:])]
    # The last cycle may fall on the end of the window for some viewers.
    counted = stamps[:-1]
    seen = [set(v.stamps) for v in viewers]
    complete = sum(1 for s in counted if all(s in v for v in seen))
    return cpu, delays, cycles, complete, len(counted)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    kalmo, demo = os.path.abspath(sys.argv[1]), sys.argv[2]
    count = min(int(sys.argv[3]) if len(sys.argv) > 3 else 100, 200)
    seconds = min(float(sys.argv[4]) if len(sys.argv) > 4 else 30, 120)
    work = tempfile.mkdtemp(prefix="kalmo_web_load_")
    proc = None
    try:
        for name in os.listdir(demo):
            shutil.copy(os.path.join(demo, name), work)
        with open(os.path.join(work, "Kalmo.cnf"), "w") as f:
            f.write("1000\n300\n")
        port = free_port()
        with open(os.path.join(work, "Kalmo.ini"), "w") as f:
            f.write(f"[Web]\nadresse = {HOST}:{port}\nzuschauer = {count + 10}\n")
        # The first picture for longer than both phases take, then the end.
        wait_ms = int((2 * seconds + 30) * 1000)
        with open(os.path.join(work, "load.skript"), "w") as f:
            f.write(f"key 1\nwait {wait_ms}\nkey Esc\nwaittext Anzeigen\nkey F3\n")
        env = dict(os.environ, KALMO_DISPLAY="headless", KALMO_PRN="",
                   KALMO_SCRIPT=os.path.join(work, "load.skript"),
                   XDG_CONFIG_HOME=os.path.join(work, "konfig"))
        proc = subprocess.Popen([kalmo], cwd=work, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.monotonic() + 20
        while True:
            try:
                if b" 200 " in get(port, "/")[:20]:
                    break
            except OSError:
                pass
            if time.monotonic() > end or proc.poll() is not None:
                raise SystemExit("the view did not answer")
            time.sleep(0.1)
        time.sleep(2)  # the picture is up and cycling

        base = [Viewer(port)]
        cpu_base, _, cycles_base, _, _ = phase(proc.pid, base, seconds)
        for v in base:
            v.sock.close()

        viewers = []
        for _ in range(count):
            get(port, "/bild/1")
            get(port, "/bild/1.png")
            viewers.append(Viewer(port))
        cpu, delays, cycles, complete, total = phase(proc.pid, viewers, seconds)
        for v in viewers:
            v.sock.close()

        def pct(values, p):
            return values[min(len(values) - 1, int(len(values) * p))] if values else float("nan")

        print(f"viewers={count}")
        print(f"seconds_per_phase={seconds:g}")
        print(f"cpu_percent_one_viewer={cpu_base:.2f}")
        print(f"cpu_percent_all_viewers={cpu:.2f}")
        print(f"cycle_ms_one_viewer={sum(cycles_base) / max(1, len(cycles_base)):.1f}")
        print(f"cycle_ms_all_viewers={sum(cycles) / max(1, len(cycles)):.1f}")
        print(f"cycle_ms_all_viewers_max={max(cycles) if cycles else float('nan'):.0f}")
        print(f"cycles_seen_by_every_viewer={complete}/{total}")
        print(f"delay_ms_median={pct(delays, 0.5):.1f}")
        print(f"delay_ms_p99={pct(delays, 0.99):.1f}")
        print(f"delay_ms_max={delays[-1] if delays else float('nan'):.1f}")
    finally:
        if proc and proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
