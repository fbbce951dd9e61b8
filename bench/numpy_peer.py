#!/usr/bin/env python3
"""The peer orv-calc recompute is measured against: the same computation of
a club data file as an engineer would write it with numpy, reading the
records with struct and writing them back with their results replaced. Its
numbers agree with orv-calc's to a few units in the last place, not bit for
bit: it is a yardstick of speed, not a reference.

Two forms of the computation, with the same results to the last bit of a
single: every club at once with numpy's arrays, and, with --club-by-club,
one club at a time with Python's floats and numpy's eigh, as a script
written for one club and then run over a list works.

    numpy_peer.py IN.orv OUT.orv [--club-by-club]
"""
import math
import struct
import sys

import numpy as np

MEASURED = struct.Struct("<13f")
RESULTS = struct.Struct("<14f")


def read_records(data):
    """Each record as (bytes before the results, 13 measured reals, results)."""
    records, at = [], 0
    while at < len(data):
        start = at
        for _ in range(2):
            (length,) = struct.unpack_from("<H", data, at)
            at += 2 + length
        reals = MEASURED.unpack_from(data, at)
        at += MEASURED.size
        for _ in range(3):
            (length,) = struct.unpack_from("<H", data, at)
            at += 2 + length
        records.append((data[start:at], reals, data[at : at + RESULTS.size]))
        at += RESULTS.size
    return records


def rotate(v, axis, degrees):
    s, c = np.sin(np.radians(degrees)), np.cos(np.radians(degrees))
    x, y, z = v[:, 0], v[:, 1], v[:, 2]
    if axis == "Y":
        return np.stack([x * c + z * s, y, z * c - x * s], axis=1)
    return np.stack([x, y * c - z * s, y * s + z * c], axis=1)


def compute(m):
    """The 14 results of every club; m holds the 13 reals in file order."""
    mass = m[:, 0] / 1000.0
    c = m[:, 1:4] / 10.0
    volume, moments, lie = m[:, 4], m[:, 5:11], np.radians(m[:, 11])
    cx = rotate(c, "Y", 90)
    lines = [cx, rotate(c, "X", 90), c, rotate(cx, "X", -45), rotate(c, "X", 45), rotate(c, "Y", -45)]
    j = np.stack([moments[:, k] - mass * (v[:, 0] ** 2 + v[:, 1] ** 2) for k, v in enumerate(lines)], axis=1)
    jx, jy, jz, jxy, jyz, jzx = j.T
    txy, tyz, tzx = jxy - 0.5 * (jx + jy), jyz - 0.5 * (jy + jz), jzx - 0.5 * (jz + jx)
    t = np.stack([np.stack([jx, txy, tzx], 1), np.stack([txy, jy, tyz], 1), np.stack([tzx, tyz, jz], 1)], 1)
    values, vectors = np.linalg.eigh(t)
    values, vectors = values[:, ::-1], -vectors[:, :, ::-1]
    ths = np.degrees(np.arctan2(np.hypot(vectors[:, 0], vectors[:, 1]), vectors[:, 2]))
    phs = np.degrees(np.arctan2(vectors[:, 1], vectors[:, 0]))
    with np.errstate(all="ignore"):
        q = values.sum(axis=1, keepdims=True) / 2 - values
        s = np.nan_to_num(10 * np.sqrt(5 / mass[:, None] * q))
        s = np.where((s == 0).any(axis=1, keepdims=True), np.maximum(s, 3), s)
        k = np.cbrt(volume / (4 / 3 * np.pi * s.prod(axis=1) / 1000))
        s = np.minimum(s * k[:, None], 150)
        ellipsoid = 4 / 3 * np.pi * s.prod(axis=1) / 1000
    u = np.stack([-np.sin(lie), np.zeros_like(lie), np.cos(lie)], axis=1)
    izc = np.einsum("ni,nij,nj->n", u, t, u)
    return np.column_stack([values, ths, phs, jx, jy, jz, izc, ellipsoid]).astype(np.float32)


def rotate_one(v, axis, degrees):
    s, c = math.sin(math.radians(degrees)), math.cos(math.radians(degrees))
    x, y, z = v
    if axis == "Y":
        return (x * c + z * s, y, z * c - x * s)
    return (x, y * c - z * s, y * s + z * c)


def compute_one(r):
    """The 14 results of one club, with Python's floats and numpy's eigh."""
    mass, c = r[0] / 1000.0, (r[1] / 10.0, r[2] / 10.0, r[3] / 10.0)
    volume, moments, lie = r[4], r[5:11], math.radians(r[11])
    cx = rotate_one(c, "Y", 90)
    lines = [cx, rotate_one(c, "X", 90), c, rotate_one(cx, "X", -45), rotate_one(c, "X", 45),
             rotate_one(c, "Y", -45)]
    jx, jy, jz, jxy, jyz, jzx = (moments[k] - mass * (v[0] ** 2 + v[1] ** 2) for k, v in enumerate(lines))
    txy, tyz, tzx = jxy - 0.5 * (jx + jy), jyz - 0.5 * (jy + jz), jzx - 0.5 * (jz + jx)
    t = np.array([[jx, txy, tzx], [txy, jy, tyz], [tzx, tyz, jz]])
    values, vectors = np.linalg.eigh(t)
    values, vectors = values[::-1].tolist(), (-vectors[:, ::-1]).T.tolist()
    ths = [math.degrees(math.atan2(math.hypot(v[0], v[1]), v[2])) for v in vectors]
    phs = [math.degrees(math.atan2(v[1], v[0])) for v in vectors]
    half = sum(values) / 2
    s = [10 * math.sqrt(5 / mass * (half - value)) if mass > 0 and half >= value else 0.0
         for value in values]
    if 0.0 in s:
        s = [max(axis, 3) for axis in s]
    k = (volume / (4 / 3 * math.pi * s[0] * s[1] * s[2] / 1000)) ** (1 / 3)
    s = [min(axis * k, 150) for axis in s]
    ellipsoid = 4 / 3 * math.pi * s[0] * s[1] * s[2] / 1000
    u = (-math.sin(lie), 0.0, math.cos(lie))
    izc = sum(u[i] * t[i][j] * u[j] for i in range(3) for j in range(3))
    return values + ths + phs + [jx, jy, jz, izc, ellipsoid]


def compute_club_by_club(m):
    """compute's results, one club at a time, as a script written for one
    club and then run over a list would work them out."""
    return np.array([compute_one(row) for row in m.tolist()], dtype=np.float32)


def main(source, target, club_by_club=False):
    with open(source, "rb") as f:
        records = read_records(f.read())
    readings = np.array([reals for _, reals, _ in records[1:]], dtype=np.float64)
    results = compute_club_by_club(readings) if club_by_club else compute(readings)
    out = [records[0][0] + records[0][2]]  # the spare record keeps its results
    out += [kept + row.tobytes() for (kept, _, _), row in zip(records[1:], results)]
    with open(target, "wb") as f:
        f.write(b"".join(out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], club_by_club="--club-by-club" in sys.argv[3:])
