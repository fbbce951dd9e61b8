#!/usr/bin/env bash
# Runs build/bench/archive_bench against a throwaway PostgreSQL cluster
# (the tests' own, tests/archive/pg_cluster.sh), removed afterwards.
#   bench/archive_bench.sh [BUILD_DIR] [benchmark options]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
state="$(mktemp)"
trap '"$root/tests/archive/pg_cluster.sh" stop "$state"; rm -f "$state"' EXIT
"$root/tests/archive/pg_cluster.sh" start "$state" "$build/cli/orv-calc"
folder="$(cat "$state")"
psql="$(ls /usr/lib/postgresql/*/bin/psql | head -n 1)"
"$psql" -X -q "host=$folder user=orv_admin dbname=postgres" -c "CREATE DATABASE orv_bench"
ORV_ARCHIVE_BENCH="host=$folder user=orv_admin dbname=orv_bench" "$build/bench/archive_bench" "$@"
