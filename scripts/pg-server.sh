#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL server:
#
#   scripts/pg-server.sh run [--] COMMAND [ARGS...]
#
# The server is made for this one run: initdb into a new temporary folder, a Unix socket in that folder and
# TCP on 127.0.0.1 at a free port, and a fresh database. The command finds it through
#   QUOR_PG_HOST  QUOR_PG_PORT  QUOR_PG_DATABASE  QUOR_PG_USER  QUOR_PG_PASSWORD  QUOR_PG_SOCKET_DIR
# The password is random, made for the run and never printed; the private socket trusts local users. The
# server is stopped and its folder removed on every exit (success, failure or interruption), and the
# script exits with the command's status.
#
# The server refuses to run as root: as root the server runs as the unprivileged user QUOR_PG_OS_USER
# (default `nobody`); otherwise as the current user.
set -euo pipefail

die() {
  echo "pg-server: $*" >&2
  exit 1
}

[[ ${1:-} == run ]] || die "usage: $0 run [--] COMMAND [ARGS...]"
shift
[[ ${1:-} == -- ]] && shift
[[ $# -gt 0 ]] || die "no command given"

server_bin() {
  local dir
  for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [[ -x $dir/initdb && -x $dir/pg_ctl ]]; then
      echo "$dir"
      return
    fi
  done
  if command -v pg_ctl >/dev/null 2>&1 && command -v initdb >/dev/null 2>&1; then
    dirname "$(command -v pg_ctl)"
    return
  fi
  die "no PostgreSQL server found (scripts/install-deps.sh installs it)"
}
bin=$(server_bin)

if [[ $(id -u) -eq 0 ]]; then
  os_user=${QUOR_PG_OS_USER:-nobody}
  id -u "$os_user" >/dev/null 2>&1 || die "user '$os_user' does not exist"
  as_server() { runuser -u "$os_user" -- "$@"; }
else
  os_user=$(id -un)
  as_server() { "$@"; }
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/quor-pg.XXXXXX")
started=0
cleanup() {
  if [[ $started -eq 1 ]]; then
    as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -s stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

[[ $(id -u) -eq 0 ]] && chown "$os_user" "$dir"
chmod 700 "$dir"

user=quor
database=quor_test
password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
(umask 077 && printf '%s\n' "$password" >"$dir/pwfile")
[[ $(id -u) -eq 0 ]] && chown "$os_user" "$dir/pwfile"

if ! as_server "$bin/initdb" -D "$dir/data" -U "$user" --pwfile="$dir/pwfile" -A trust \
  --auth-host=scram-sha-256 -E UTF8 --no-locale --no-sync --no-instructions >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  die "initdb failed"
fi
rm -f "$dir/pwfile"

# A free port: one nobody answers on, and that the server then manages to bind.
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for attempt in $(seq 1 20); do
  port=$((20000 + RANDOM % 40000))
  port_in_use "$port" && continue
  if as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 -s \
    -o "-h 127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null 2>&1; then
    started=1
    break
  fi
  grep -q 'could not bind\|Address already in use' "$dir/server.log" 2>/dev/null || {
    cat "$dir/server.log" >&2 || true
    die "the server did not start"
  }
done
[[ $started -eq 1 ]] || die "found no free port for the server"

"$bin/createdb" -h "$dir" -p "$port" -U "$user" "$database" || die "cannot create the test database"

export QUOR_PG_HOST=127.0.0.1 QUOR_PG_PORT=$port QUOR_PG_DATABASE=$database QUOR_PG_USER=$user
export QUOR_PG_PASSWORD=$password QUOR_PG_SOCKET_DIR=$dir
echo "pg-server: PostgreSQL $("$bin/postgres" --version | awk '{print $3}') on 127.0.0.1:$port and $dir (run as $os_user)"

status=0
"$@" || status=$?
exit "$status"
