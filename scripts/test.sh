#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test, then builds the release with
# warnings as errors. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencias.sh
instalar_dependencias
raiz=$(pwd)

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/test -j "$(nucleos)"
cd build/test
ctest --output-on-failure -j "$(nucleos)" --timeout 300

# The release as run.sh builds it: the optimiser warns of what a Debug build never shows.
cd "$raiz"
cmake -S . -B build/release-ci -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUK_PRUEBAS=OFF \
    -DRUK_BENCH=OFF -DRUK_WERROR=ON
cmake --build build/release-ci -j "$(nucleos)"
