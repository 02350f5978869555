#!/usr/bin/env bash
# A private print queue for one test session: its own cupsd on a socket in a
# fresh temporary folder, with one PostScript printer made the default
# destination. Every job lands as its own PDF (and the PostScript it came
# from) in VORTA_PRINT_OUT, named job-<id>.pdf, written whole before it
# appears. The machine's own cupsd and printers are not touched.
#
#   printq.sh start   starts it and prints the `export` lines of its settings
#                     (CUPS_SERVER, VORTA_PRINT_OUT, VORTA_PRINT_QUEUE,
#                     VORTA_PRINTQ_DIR) for the caller to eval
#   printq.sh stop    stops the queue named by VORTA_PRINTQ_DIR, removes it
set -uo pipefail

QUEUE="${VORTA_PRINT_QUEUE:-VortaPDF}"

fail() {
  echo "printq: $*" >&2
  exit 1
}

write_backend() {
  # Device URI vortapdf:<folder>. Run by cupsd as user lp.
  cat >"$1" <<'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct vortapdf "Unknown" "Vorta test PDF writer"'
  exit 0
fi
out="${DEVICE_URI#vortapdf:}"
job="$1"
tmp="$out/.job-$job"
if [ $# -ge 6 ]; then cat "$6" >"$tmp.ps"; else cat >"$tmp.ps"; fi || exit 1
ps2pdf "$tmp.ps" "$tmp.pdf" || { echo "ERROR: ps2pdf failed" >&2; exit 1; }
chmod 644 "$tmp.ps" "$tmp.pdf"
mv "$tmp.ps" "$out/job-$job.ps" && mv "$tmp.pdf" "$out/job-$job.pdf"
EOF
  chmod 755 "$1"
}

start() {
  command -v cupsd >/dev/null || fail "cupsd is not installed (scripts/setup.sh)"
  [ "$(id -u)" -eq 0 ] || fail "cupsd must be started as root"
  local dir
  dir="$(mktemp -d /tmp/vorta-printq.XXXXXX)" || fail "no temporary folder"
  chmod 755 "$dir"
  mkdir -p "$dir"/{conf/ppd,conf/ssl,spool,cache,state,log,bin/backend,out,tmp}
  local part
  for part in filter cgi-bin daemon monitor notifier driver; do
    [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$dir/bin/$part"
  done
  write_backend "$dir/bin/backend/vortapdf"
  chown lp:lp "$dir/out" "$dir/tmp" "$dir/spool" "$dir/cache"
  chown root:lp "$dir/conf" "$dir/conf/ppd" "$dir/conf/ssl" "$dir/state"
  chmod 775 "$dir/conf" "$dir/conf/ppd" "$dir/state"

  cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
MaxLogSize 0
Browsing No
DefaultAuthType None
WebInterface No
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ServerBin $dir/bin
DataDir /usr/share/cups
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
FileDevice No
Sandboxing Relaxed
EOF

  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  local i
  for i in $(seq 1 100); do
    [ -S "$dir/cups.sock" ] && break
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -S "$dir/cups.sock" ]; then
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null
    VORTA_PRINTQ_DIR="$dir" stop
    fail "cupsd did not start"
  fi

  export CUPS_SERVER="$dir/cups.sock"
  if ! lpadmin -p "$QUEUE" -v "vortapdf:$dir/out" -m drv:///sample.drv/generic.ppd \
      -o PageSize=A4 -E >"$dir/log/lpadmin.out" 2>&1 ||
     ! lpadmin -d "$QUEUE" >>"$dir/log/lpadmin.out" 2>&1; then
    cat "$dir/log/lpadmin.out" "$dir/log/error_log" >&2 2>/dev/null
    VORTA_PRINTQ_DIR="$dir" stop
    fail "could not add the printer $QUEUE"
  fi

  echo "export CUPS_SERVER='$dir/cups.sock'"
  echo "export VORTA_PRINT_OUT='$dir/out'"
  echo "export VORTA_PRINT_QUEUE='$QUEUE'"
  echo "export VORTA_PRINTQ_DIR='$dir'"
}

stop() {
  local dir="${VORTA_PRINTQ_DIR:-}"
  [ -n "$dir" ] || return 0
  case "$dir" in /tmp/vorta-printq.*) ;; *) fail "not a print queue folder: $dir" ;; esac
  if [ -f "$dir/cupsd.pid" ]; then
    local pid
    pid="$(cat "$dir/cupsd.pid")"
    kill "$pid" 2>/dev/null
    local i
    for i in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) fail "usage: printq.sh start|stop" ;;
esac
