#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for tovani-server, run by an unprivileged
# user (the "postgres" account when called as root) and reachable only through
# a Unix socket in its own private folder.
#
#   cluster.sh start LINK [setting=value ...]   start one; LINK becomes a symbolic link to its folder
#   cluster.sh stop LINK                        stop it and remove everything it wrote
#
# The folder holds `url`: the postgres:// address of the database "tovani",
# owned by the role "tovani" (allowed to create databases, not a superuser).
# Passwords are random, kept in the folder's `pgpass` (mode 0600) and named by
# the address, never written into it. Extra settings go to the server as they
# are (e.g. fsync=off for tests).
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
command=${1:-}
link=${2:-}
[ -n "$command" ] && [ -n "$link" ] || { echo "usage: $0 start|stop LINK [setting=value ...]" >&2; exit 2; }
shift 2

# PostgreSQL refuses to run as root; an unprivileged account runs it instead.
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  as_owner() { runuser -u "$owner" -- "$@"; }
else
  owner=$(id -un)
  as_owner() { "$@"; }
fi

stop_cluster() {
  local dir
  dir=$(readlink "$link" 2>/dev/null) || return 0
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop > /dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  rm -f "$link"
}

case "$command" in
  stop)
    stop_cluster
    ;;
  start)
    # A cluster left behind by an interrupted run goes first.
    stop_cluster
    dir=$(mktemp -d /tmp/tovani-pg-XXXXXX)
    chmod 700 "$dir"
    admin_password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
    app_password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
    (umask 077
     printf '%s\n' "$admin_password" > "$dir/admin-password"
     printf '*:*:*:tovani_admin:%s\n*:*:*:tovani:%s\n' "$admin_password" "$app_password" > "$dir/pgpass")
    chown -R "$owner" "$dir"

    as_owner "$bin/initdb" -D "$dir/data" -U tovani_admin --pwfile="$dir/admin-password" \
      --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 --no-sync > "$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    options="-c listen_addresses='' -c unix_socket_directories='$dir'"
    for setting in "$@"; do options+=" -c $setting"; done
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -o "$options" -w start > /dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }

    PGPASSFILE="$dir/pgpass" "$bin/psql" -q -v ON_ERROR_STOP=1 -h "$dir" -U tovani_admin -d postgres \
      -c "CREATE ROLE tovani LOGIN CREATEDB PASSWORD '$app_password'" \
      -c "CREATE DATABASE tovani OWNER tovani" > /dev/null
    printf 'postgresql:///tovani?host=%s&user=tovani&passfile=%s\n' "$dir" "$dir/pgpass" > "$dir/url"
    chown "$owner" "$dir/url"
    ln -sfn "$dir" "$link"
    ;;
  *)
    echo "usage: $0 start|stop LINK [setting=value ...]" >&2
    exit 2
    ;;
esac
