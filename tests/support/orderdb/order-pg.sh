#!/usr/bin/env bash
# A private PostgreSQL for the order-database tests, on 127.0.0.1 at a free port.
#   order-pg.sh start DIR    make a cluster in DIR, start it, create role, database and
#                            the seven tables with the fixture rows; prints the port
#   order-pg.sh stop DIR     stop the server of DIR
# The server refuses to run as root: as root the cluster belongs to the postgres user.
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?folder}
here=$(cd "$(dirname "$0")" && pwd)
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[[ -x $bin/initdb ]] || { echo "PostgreSQL server binaries not found" >&2; exit 3; }

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case $cmd in
  start)
    mkdir -p "$dir"
    if [[ $(id -u) -eq 0 ]]; then
      # The server's user must reach its folder through the (root-owned) parent.
      chmod o+x "$(dirname "$dir")"
      chown postgres "$dir"
      chmod 700 "$dir"
    fi
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null ||
      echo $((20000 + RANDOM % 20000)))
    pwfile=$dir/pw
    as_owner sh -c "printf '%s\n' 'orderpw' > '$pwfile'"
    as_owner "$bin/initdb" -D "$dir/data" -U qvadmin --pwfile="$pwfile" -A scram-sha-256 -E UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner sh -c "cat >> '$dir/data/postgresql.conf'" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    export PGPASSWORD=orderpw
    psql_() { as_owner env PGPASSWORD=orderpw psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U qvadmin "$@"; }
    psql_ -d postgres -c "CREATE ROLE orderuser LOGIN PASSWORD 'order''pw;1'" \
      -c "CREATE DATABASE orders OWNER orderuser" -c "CREATE DATABASE archive OWNER orderuser" >/dev/null
    as_owner env PGPASSWORD="order'pw;1" psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U orderuser \
      -d orders -f "$here/order-schema.sql" >/dev/null
    echo "$port" >"$dir/port"
    echo "$port"
    ;;
  stop)
    [[ -d $dir/data ]] && as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    ;;
  *)
    echo "unknown command $cmd" >&2
    exit 2
    ;;
esac
