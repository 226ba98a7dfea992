#!/usr/bin/env bash
# Builds, with ThreadSanitizer in build-tsan, the test suites of the code that starts worker threads
# (the pool, the grid store, open and save with their window-level jobs, the grid tasks) and runs
# them through CTest. The cooperative threads' fibers are announced to ThreadSanitizer at each
# switch (VELLUMAX_TSAN_FIBERS), so the jobs run here as they do in the program.
set -euo pipefail
cd "$(dirname "$0")/.."
suites=(platform io tasks)
targets=()
for s in "${suites[@]}"; do targets+=("test_$s"); done

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLUMAX_TSAN=ON -DCMAKE_CXX_FLAGS="-O1" >/dev/null
if ! cmake --build build-tsan --target "${targets[@]}"; then
  echo "tsan: the ThreadSanitizer build of ${targets[*]} failed" >&2
  exit 1
fi

# halt_on_error: a report fails its suite at once; scripts/tsan.supp holds reports from outside
# our code, each with its reason.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
pattern="^($(IFS='|'; echo "${suites[*]}"))\$"
cd build-tsan
if ! ctest --output-on-failure --no-tests=error -j "$(nproc)" -R "$pattern"; then
  echo "tsan: a suite failed under ThreadSanitizer (its report is above)" >&2
  exit 1
fi
