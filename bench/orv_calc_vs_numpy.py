#!/usr/bin/env python3
"""orv-calc's batch commands on the largest document (check with every
uncertainty option), as whole processes, beside the numpy peer of recompute
in both its forms (numpy_peer.py, measured when numpy is installed). Each
command runs RUNS times; the table gives the median and the fastest run in
milliseconds and, for recompute, the ratio to each form of the peer.

    orv_calc_vs_numpy.py PATH/TO/orv-calc [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HEADER = "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,Ixy,Iyz,Izx,LieAngle\r\n"
CLUBS = 32767
PEERS = ("numpy peer, vectorised", "numpy peer, club by club")


def measure(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        status = subprocess.run(command, stdout=subprocess.DEVNULL).returncode
        times.append((time.perf_counter() - start) * 1000)
        # check ends with 3 when a club has findings: a result, not a failure.
        if status not in (0, 3):
            raise subprocess.CalledProcessError(status, command)
    return statistics.median(times), min(times)


def main():
    orv_calc = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    with tempfile.TemporaryDirectory() as folder:
        path = lambda name: os.path.join(folder, name)
        # 32767 heads with 20-character names, readings as real drivers have them.
        with open(path("in.csv"), "w", newline="") as csv:
            csv.write(HEADER)
            for i in range(CLUBS):
                csv.write(f"{i + 1},Driver head {i:08d},{195.25 + i % 17},460,10,-20,5,"
                          f"2.85,3.25,4.5,3.35,4.275,3.625,{i % 70}\r\n")
        subprocess.run([orv_calc, "import", path("in.csv"), path("doc.orv")], check=True)
        subprocess.run([orv_calc, "export", path("doc.orv"), path("doc.csv")], check=True)
        rows = {
            "recompute": [orv_calc, "recompute", path("doc.orv"), path("out.orv")],
            "export": [orv_calc, "export", path("doc.orv"), path("out.csv")],
            "import": [orv_calc, "import", path("doc.csv"), path("imported.orv")],
            "check all u": [orv_calc, "check", path("doc.orv"), path("check.csv"), "--u-mass", "0.1",
                            "--u-cm", "0.1", "--u-moment", "1%", "--u-volume", "1", "--u-lie", "0.5"],
        }
        figures = {name: measure(command, runs) for name, command in rows.items()}
        try:
            import numpy  # noqa: F401 (only whether it is there)

            peer = [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "numpy_peer.py"),
                    path("doc.orv"), path("peer.orv")]
            figures[PEERS[0]] = measure(peer, runs)
            figures[PEERS[1]] = measure(peer + ["--club-by-club"], runs)
        except ImportError:
            pass
    print(f"{'command':<28}{'median ms':>12}{'fastest ms':>12}")
    for name, (median, fastest) in figures.items():
        print(f"{name:<28}{median:>12.1f}{fastest:>12.1f}")
    for name in PEERS:
        if name in figures:
            print(f"recompute / {name} (medians): {figures['recompute'][0] / figures[name][0]:.3f}")


if __name__ == "__main__":
    main()
