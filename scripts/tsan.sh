#!/usr/bin/env bash
# Builds the io tests with ThreadSanitizer in build-tsan and runs those of the reader and writer
# (the worker threads of open and save). The job tests run on fibers, which ThreadSanitizer does
# not follow, so they are left to the ASan build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLUMAX_TSAN=ON -DCMAKE_CXX_FLAGS="-O1" >/dev/null
cmake --build build-tsan --target test_io
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
QT_QPA_PLATFORM=offscreen build-tsan/tests/test_io --gtest_filter='-IoJobs.*'
