#!/usr/bin/env bash
# Builds Redoubt and runs every test. `--sanitize` builds with AddressSanitizer and
# UndefinedBehaviorSanitizer in a separate build folder; `--tsan` builds only the tests
# that run threads, with ThreadSanitizer, in a third folder and runs those.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=build
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
target=all
select=()
case "${1:-}" in
  --sanitize)
    build=build-sanitize
    opts=(-DCMAKE_BUILD_TYPE=Debug -DREDOUBT_SANITIZE=ON)
    ;;
  --tsan)
    build=build-tsan
    # Line tables are enough for the race reports and keep this build quick.
    opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DREDOUBT_TSAN=ON)
    target=thread_tests
    select=(-L threads)
    ;;
esac

jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${opts[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target "$target"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" "${select[@]}"
