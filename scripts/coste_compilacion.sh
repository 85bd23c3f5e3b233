#!/usr/bin/env bash
# What a clean build costs: configures a fresh Debug tree with the compiler cache off, builds
# everything the test run builds, runs every test, and prints the CPU-minutes (user, system) and
# the wall time of each phase. CPU-minutes are the figure to compare: wall time depends on the
# cores and on whatever else the machine is doing, so the load is printed beside it.
#   scripts/coste_compilacion.sh [núcleos]       (default: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencias.sh
instalar_dependencias

NUCLEOS="${1:-$(nucleos)}"
DIR=build/coste
export CCACHE_DISABLE=1
export QT_QPA_PLATFORM=offscreen

rm -rf "$DIR"
lineas=$(find src tools tests bench -name '*.cpp' -o -name '*.h' | xargs cat | wc -l)
carga_inicio=$(cut -d' ' -f1-3 /proc/loadavg)

RAIZ=$(pwd)
REGISTRO="$RAIZ/build/coste.log"
# Runs one phase and prints its children's user and system seconds and its wall seconds. A phase
# that fails ends the script with its log.
medir() {
    local inicio fin tiempos
    inicio=$(date +%s.%N)
    # times must not run in a pipeline: a forked shell has no children of its own.
    if ! tiempos=$( { "$@" >> "$REGISTRO" 2>&1 || exit 1; times > "$REGISTRO.tiempos"
                      tail -1 "$REGISTRO.tiempos"; } ); then
        echo "Falló: $*" >&2
        tail -50 "$REGISTRO" >&2
        exit 1
    fi
    fin=$(date +%s.%N)
    # times prints the children's user and system time as "0m1.234s 0m0.567s".
    echo "$tiempos" | awk -v i="$inicio" -v f="$fin" '{
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.3f %.3f %.3f\n", u[1] * 60 + u[2], s[1] * 60 + s[2], f - i }'
}

mkdir -p build
: > "$REGISTRO"
conf=$(medir cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
comp=$(medir cmake --build "$DIR" -j "$NUCLEOS")
prue=$(medir ctest --test-dir "$DIR" -j "$NUCLEOS" --timeout 300 --output-on-failure)
carga_fin=$(cut -d' ' -f1-3 /proc/loadavg)

informe() {
    local nombre=$1; shift
    echo "$@" | awk -v n="$nombre" '{ printf "%-14s %8.2f %8.2f %8.2f %8.2f\n", n, $1/60, $2/60, ($1+$2)/60, $3/60 }'
}
echo
echo "Núcleos usados: $NUCLEOS de $(nproc); carga al empezar: $carga_inicio; al acabar: $carga_fin"
echo "Líneas de código (src, tools, tests, bench): $lineas"
printf "%-14s %8s %8s %8s %8s\n" "fase (min)" usuario sistema CPU reloj
informe configurar $conf
informe compilar $comp
informe pruebas $prue
total=$(echo "$conf $comp $prue" | awk '{ printf "%.3f %.3f %.3f", $1+$4+$7, $2+$5+$8, $3+$6+$9 }')
informe total $total
echo "$total" | awk -v l="$lineas" '{ printf "CPU-segundos por cada mil líneas: %.1f\n", ($1+$2) * 1000 / l }'
