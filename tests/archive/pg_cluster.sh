#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the archive's tests, listening on a
# Unix socket in its own temporary folder and nowhere else.
#   pg_cluster.sh start STATE ORV_CALC   initdb, start, an archive and the test roles;
#                                        STATE gets the folder's path
#   pg_cluster.sh stop STATE             stop it and remove the folder
# The server runs as an unprivileged user: as root, the user postgres (or
# nobody), who owns the folder. A watchdog stops and removes the cluster
# when the process that started it (ctest) is gone, so a killed test run
# leaves nothing behind either.
set -euo pipefail
self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
action="$1"
state="$2"

bin=""
for candidate in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  if [[ -x "$candidate/initdb" ]]; then
    bin="$candidate"
    break
  fi
done
if [[ -z "$bin" ]]; then
  echo "pg_cluster.sh: no PostgreSQL server (initdb) installed; scripts/install-deps.sh installs it" >&2
  exit 1
fi

as_owner=()
owner="$(id -un)"
if [[ $(id -u) -eq 0 ]]; then
  owner=nobody
  if id postgres >/dev/null 2>&1; then
    owner=postgres
  fi
  as_owner=(runuser -u "$owner" --)
fi

stop_cluster() {
  local folder="$1"
  if [[ -d "$folder/data" ]]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
}

case "$action" in
start)
  orv_calc="$3"
  folder="$(mktemp -d "${TMPDIR:-/tmp}/orv-archive-tests.XXXXXX")"
  chown "$owner" "$folder"
  chmod 700 "$folder"
  # A failed start leaves nothing either.
  trap 'stop_cluster "$folder"' ERR
  "${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U orv_admin -A trust -E UTF8 --no-sync \
    >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; false; }
  cat >>"$folder/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$folder'
unix_socket_permissions = 0777
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
  # One role logs in with a password, for the wrong-password test.
  cat >"$folder/data/pg_hba.conf" <<HBA
local all orv_test_password scram-sha-256
local all all trust
HBA
  "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 start >/dev/null \
    || { cat "$folder/server.log" >&2; false; }
  connection="host=$folder user=orv_admin"
  psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 "$connection dbname=postgres")
  "${psql[@]}" -c "CREATE DATABASE orv_setup"
  # The archive's roles come from orv-calc itself.
  "$orv_calc" archive init "$connection dbname=orv_setup" >/dev/null
  "${psql[@]}" <<SQL
CREATE ROLE orv_test_reader LOGIN IN ROLE orv_reader;
CREATE ROLE orv_test_operator LOGIN IN ROLE orv_operator;
CREATE ROLE orv_test_operator2 LOGIN IN ROLE orv_operator;
CREATE ROLE orv_test_reviewer LOGIN IN ROLE orv_reviewer;
CREATE ROLE orv_test_reviewer2 LOGIN IN ROLE orv_reviewer;
CREATE ROLE orv_test_password LOGIN PASSWORD 'right-password' IN ROLE orv_operator;
SQL
  echo "$folder" >"$state"
  trap - ERR
  # The watchdog: gone with the process that started the cluster.
  watched="$PPID"
  setsid bash -c '
    while kill -0 "$1" 2>/dev/null && [[ -d "$2" ]]; do sleep 1; done
    exec "$3" stop "$4"' watchdog "$watched" "$folder" "$self" "$state" \
    </dev/null >/dev/null 2>&1 &
  ;;
stop)
  if [[ -f "$state" ]]; then
    stop_cluster "$(cat "$state")"
    rm -f "$state"
  fi
  ;;
*)
  echo "usage: pg_cluster.sh start STATE ORV_CALC | stop STATE" >&2
  exit 2
  ;;
esac
