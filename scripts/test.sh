#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencias.sh
instalar_dependencias

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/test -j "$(nucleos)"
cd build/test
ctest --output-on-failure -j "$(nucleos)" --timeout 300
