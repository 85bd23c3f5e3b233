#!/usr/bin/env bash
# Sets up a fresh machine, builds the program, lays out the program directory build/dist/ and
# starts Ruk2016 from it. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencias.sh
source scripts/instalar.sh
instalar_dependencias

# Before the build: a data directory inside build/dist/ is not installed over.
comprobar_datos_fuera build/dist
# A warning of a newer compiler must not stop an installation; the tests build with them as errors.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUK_PRUEBAS=OFF -DRUK_BENCH=OFF \
    -DRUK_WERROR=OFF
cmake --build build/release -j "$(nucleos)"
instalar_programa build/release build/dist
echo "Programa instalado en $(pwd)/build/dist"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No hay pantalla gráfica (DISPLAY vacío): el programa no puede mostrarse."
    echo "Para ejecutarlo en una pantalla virtual: xvfb-run -a scripts/run.sh"
    exit 1
fi
cd build/dist
exec ./Ruk2016 "$@"
