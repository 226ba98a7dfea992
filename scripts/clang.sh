#!/usr/bin/env bash
# Builds every target (program, bench, test suites) with clang in build-clang, warnings as errors,
# so that the code stays clean under both compilers. Runs no test.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DVELLUMAX_TESTS=ON \
      -DVELLUMAX_WERROR=ON >/dev/null
if ! cmake --build build-clang; then
  echo "clang: the build failed (its first error or warning is above)" >&2
  exit 1
fi
