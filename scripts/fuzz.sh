#!/usr/bin/env bash
# Builds the reader/writer fuzz target with clang (ASan, UBSan, libFuzzer) in build-fuzz and runs it
# for FUZZ_SECONDS (60). A finding fails with the input saved under build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz
mkdir -p build-fuzz/corpus build-fuzz/findings
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# New inputs go to build-fuzz/corpus; fuzz/corpus holds the seeds, some of them kilobytes long.
# -len_control=0: mutations may make inputs as long as -max_len from the start (by default libFuzzer
# grows the limit slowly from the longest seed, and a minute ends near it). -timeout fails an input
# that takes seconds: work on at most 256 KiB that long means a path worse than linear.
if ! build-fuzz/fuzz_read_save -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
     -len_control=0 -print_final_stats=1 -artifact_prefix="$PWD/build-fuzz/findings/" build-fuzz/corpus fuzz/corpus; then
  echo "fuzz: a finding; the input is saved in $PWD/build-fuzz/findings/:" >&2
  ls -l build-fuzz/findings/ >&2
  echo "fuzz: reproduce with: build-fuzz/fuzz_read_save <that file>" >&2
  exit 1
fi
