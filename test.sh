#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test: once plainly, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the legs in tests/legs/ once each.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
yarnloom_install_missing "${yarnloom_test_packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DYARNLOOM_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --timeout 300

(
    # intercept_tls_get_addr=0: GCC 12's LeakSanitizer misreads glibc 2.36's dynamic TLS blocks and
    # its tracer crashes at exit in some Qt programs ("Tracer caught signal 11"); leak checking
    # itself stays on.
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DYARNLOOM_WERROR=ON -DYARNLOOM_SANITIZE=ON \
        -DYARNLOOM_BENCH=OFF
    cmake --build build-sanitize -j "$jobs"
    ctest --test-dir build-sanitize -j "$jobs" --timeout 600
)

# Legs that run once, outside the sanitizer build: each is a script that gets the plain build
# folder as YARNLOOM_BUILD and fails the run by exiting non-zero.
export YARNLOOM_BUILD=$PWD/build
for leg in tests/legs/*.sh; do
    [ -e "$leg" ] || continue
    echo "== $leg"
    start=$SECONDS
    bash "$leg"
    echo "== $leg passed in $((SECONDS - start)) s"
done
echo "All tests passed."
