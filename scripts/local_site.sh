# Sourced by the scripts that show the program's windows against the
# publisher's own site (screenshots, tutorial recordings, their smoke tests).
#
#   serve_local_site BUILD-DIR WORK-DIR
#
# Builds the site into WORK-DIR/site for a free loopback port, starts
# qorvel-publisher on it in the background and waits until it answers. Sets
# `base` (the site's address) and `publisher_pid` (for the caller to stop).
serve_local_site() {
  local build="$1" work="$2" port="" candidate
  # A free loopback port: the first of a random range that nothing answers on.
  for _ in $(seq 1 50); do
    candidate=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      port=$candidate
      break
    fi
  done
  [ -n "$port" ] || { echo "no free port found" >&2; return 1; }
  base="http://127.0.0.1:$port"
  "$build/src/qorvel-publisher" build-site "$work/site" --base "$base" >"$work/site.log" 2>&1
  "$build/src/qorvel-publisher" --port "$port" --bind 127.0.0.1 --site "$work/site" >"$work/publisher.log" 2>&1 &
  publisher_pid=$!
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.1
  done
}
