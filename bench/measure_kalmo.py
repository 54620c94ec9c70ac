#!/usr/bin/python3
"""The outside figures of one kalmo run on the demo plant.

    bench/measure_kalmo.py KALMO_BINARY DEMO_DIR DISPLAY_KIND [SECONDS]

DISPLAY_KIND tty runs kalmo in a detached tmux window of 100x30 cells.

Runs kalmo in a copy of the demo plant with an input script and measures it
from outside: the time from the start until the script has seen the main
menu's info line, the CPU share of the kalmo process while the menu is idle
and while the first picture runs with its 1 s cycle, and the largest resident
size. Prints one line "name=value" per figure.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
MENU_TEXT = "Mit [Alt] oder [F10] ins Menü"


def cpu_seconds(pid):
    """utime + stime of all threads of the process."""
    with open(f"/proc/{pid}/stat") as f:
        rest = f.read().rsplit(")", 1)[1].split()
    # fields after the name: state is rest[0], utime is field 14 overall
    return (int(rest[11]) + int(rest[12])) / TICK


def rss_kb(pid, field="VmRSS:"):
    """A resident size of /proc/PID/status in kB: all of it, or RssAnon: the
    process's own memory without the pages of the files and libraries it maps."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return 0


def wait_for(path, proc, limit_s):
    end = time.monotonic() + limit_s
    while not os.path.exists(path):
        if proc.poll() is not None:
            raise SystemExit(f"kalmo ended early with {proc.returncode}")
        if time.monotonic() > end:
            raise SystemExit(f"no {os.path.basename(path)} within {limit_s} s")
        time.sleep(0.0005)
    return time.monotonic()


class InTmux:
    """kalmo in a detached tmux window of 100x30 cells, the terminal
    presenter on a real terminal, watched like a child: a shell in the window
    runs it and writes its exit code."""

    def __init__(self, binary, work, env):
        self.socket = f"kalmo-figures-{os.getpid()}"
        self.rc = os.path.join(work, "exit_code")
        extra = [f"{k}={env[k]}" for k in
                 ("KALMO_DISPLAY", "KALMO_SCRIPT", "KALMO_PRN", "LC_ALL")]
        self.tmux("new-session", "-d", "-x", "100", "-y", "30", "-c", work,
                  "env", "TERM=xterm-256color", *extra, "sh", "-c",
                  '"$0"; echo $? > exit_code', binary, ";",
                  "set-option", "-g", "status", "off")
        shell = int(self.tmux("display-message", "-p", "#{pane_pid}"))
        end = time.monotonic() + 10
        self.pid = None
        while self.pid is None and time.monotonic() < end:
            with open(f"/proc/{shell}/task/{shell}/children") as f:
                children = f.read().split()
            self.pid = int(children[0]) if children else None
            time.sleep(0.01)
        self.returncode = None

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=check, capture_output=True, text=True).stdout.strip()

    def poll(self):
        if self.returncode is None and os.path.exists(self.rc):
            with open(self.rc) as f:
                text = f.read().strip()
            if text:
                self.returncode = int(text)
        return self.returncode

    def send_signal(self, sig):
        os.kill(self.pid, sig)

    def wait(self, timeout):
        end = time.monotonic() + timeout
        while self.poll() is None and time.monotonic() < end:
            time.sleep(0.05)
        self.tmux("kill-server", check=False)  # gone already when the shell ended
        return self.returncode if self.returncode is not None else -1


def idle_share(pid, seconds):
    """CPU seconds per wall second over the span, in per cent of one core."""
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(pid), time.monotonic()
    return 100.0 * (c1 - c0) / (t1 - t0)


def main():
    binary, demo, kind = sys.argv[1], sys.argv[2], sys.argv[3]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 5.0
    work = tempfile.mkdtemp(prefix="kalmo-figures-")
    try:
        for name in os.listdir(demo):
            shutil.copy(os.path.join(demo, name), work)
        hold_ms = int((seconds + 1.5) * 1000)
        # The key "1" calls the demo's first picture; its cycle is the
        # configuration's default of 1000 ms.
        script = (f"waittext {MENU_TEXT} 10000\n"
                  "textshot menu.txt\n"
                  f"wait {hold_ms}\n"
                  "key 1\n"
                  "wait 1000\n"
                  "textshot picture.txt\n"
                  "wait 600000\n")
        with open(os.path.join(work, "figures.script"), "w", encoding="utf-8") as f:
            f.write(script)
        env = dict(os.environ, KALMO_DISPLAY=kind, KALMO_SCRIPT="figures.script",
                   KALMO_PRN="", LC_ALL="C.UTF-8")
        start = time.monotonic()
        if kind == "tty":
            proc = InTmux(binary, work, env)
        else:
            proc = subprocess.Popen([binary], cwd=work, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            menu_at = wait_for(os.path.join(work, "menu.txt"), proc, 15)
            time.sleep(0.5)
            menu_cpu = idle_share(proc.pid, seconds)
            rss = rss_kb(proc.pid)
            anon = rss_kb(proc.pid, "RssAnon:")
            wait_for(os.path.join(work, "picture.txt"), proc, seconds + 15)
            time.sleep(0.5)
            picture_cpu = idle_share(proc.pid, seconds)
            rss = max(rss, rss_kb(proc.pid))
            anon = max(anon, rss_kb(proc.pid, "RssAnon:"))
        finally:
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
            code = proc.wait(timeout=20)
        print(f"start_to_menu_ms={(menu_at - start) * 1000:.1f}")
        print(f"idle_menu_percent={menu_cpu:.2f}")
        print(f"idle_picture_percent={picture_cpu:.2f}")
        print(f"rss_mb={rss / 1024:.1f}")
        print(f"rss_anon_mb={anon / 1024:.1f}")
        print(f"exit_code={code}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
