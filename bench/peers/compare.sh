#!/usr/bin/env bash
# Whole cleaning run side by side with the data-frame peer, as whole processes, alternating.
# usage: bench/peers/compare.sh BENCH_BINARY DATA.csv RUNS [taskset-cpus]
# The peer (npm nodejs-polars) is installed once into $PEER_DIR (default /tmp/vellumax-peer).
set -euo pipefail
BIN=$1; DATA=$2; RUNS=$3; CPUS=${4:-}
HERE=$(cd "$(dirname "$0")" && pwd)
PEER_DIR=${PEER_DIR:-/tmp/vellumax-peer}
if [ ! -d "$PEER_DIR/node_modules/nodejs-polars" ]; then
  mkdir -p "$PEER_DIR"
  npm install --prefix "$PEER_DIR" --silent nodejs-polars@0.25.2 nodejs-polars-linux-x64-gnu@0.25.2
fi
PRE=()
[ -n "$CPUS" ] && PRE=(taskset -c "$CPUS")
OUT=$(mktemp -d)
for i in $(seq 1 "$RUNS"); do
  "${PRE[@]}" /usr/bin/time -v "$BIN" run --open csv "$DATA" --all-columns --select-all \
     --step "Remove Leading and Trailing Spaces" --step "Show Duplicate Rows" \
     --step "Remove Selected Row(s)" --save csv "$OUT/out-vx.csv" > "$OUT/vx-json-$i.txt" 2> "$OUT/vx-$i.txt"
  NODE_PATH="$PEER_DIR/node_modules" "${PRE[@]}" /usr/bin/time -v node "$HERE/clean.js" "$DATA" "$OUT/out-pl.csv" \
     2> "$OUT/pl-$i.txt" > /dev/null
done
python3 - "$OUT" "$RUNS" <<'PY'
import sys, re, statistics, json
out, runs = sys.argv[1], int(sys.argv[2])
def parse(p):
    t = open(p).read()
    def g(k): return re.search(re.escape(k) + r":\s*(.+)", t).group(1).strip()
    w = g("Elapsed (wall clock) time (h:mm:ss or m:ss)").split(":")
    wall = float(w[-1]) + 60 * float(w[-2]) + (3600 * float(w[-3]) if len(w) > 2 else 0)
    cpu = float(g("User time (seconds)")) + float(g("System time (seconds)"))
    return wall, cpu, int(g("Maximum resident set size (kbytes)")) / 1024
for who in ("vx", "pl"):
    rs = [parse(f"{out}/{who}-{i}.txt") for i in range(1, runs + 1)]
    med = [statistics.median(c) for c in zip(*rs)]
    print(f"{who}: wall {med[0]:.2f} s  cpu {med[1]:.2f} s  rss {med[2]:.0f} MB   walls {[round(r[0], 2) for r in rs]}")
steps, stall = {}, 0
for i in range(1, runs + 1):
    for line in open(f"{out}/vx-json-{i}.txt"):
        j = json.loads(line); steps.setdefault(j["step"], []).append(j["seconds"]); stall = max(stall, j["max_stall_ms"])
for k, v in steps.items(): print(f"   {k}: median {statistics.median(v):.3f} s")
print(f"   max_stall_ms (worst of all runs): {stall}")
PY
rm -rf "$OUT"
