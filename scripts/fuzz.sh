#!/usr/bin/env bash
# Builds the fuzz harnesses (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, then runs each one for a while from its seed corpus.
#
#   scripts/fuzz.sh [seconds per harness] [harness...]
#
# Default: 180 seconds each, every harness, one at a time; RUK_FUZZ_PARALELO=n runs n at once.
# New inputs go to build/fuzz/corpus/<harness>, failing inputs to build/fuzz/hallazgos/<harness>,
# each run's output to build/fuzz/registro/<harness>.log. Exits non-zero when a harness failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencias.sh
instalar_dependencias

segundos=${1:-180}
shift || true
paralelo=${RUK_FUZZ_PARALELO:-1}
dir=build/fuzz

# clang with its libFuzzer and sanitizer runtimes; installed only when missing.
runtime_fuzzer() {
    local recurso
    recurso=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)
    [[ -f "$recurso" ]] || recurso=$(find /usr/lib/llvm-*/lib/clang -name 'libclang_rt.fuzzer*.a' 2>/dev/null | head -n1)
    [[ -n "$recurso" && -f "$recurso" ]]
}
if ! command -v clang++ >/dev/null || ! runtime_fuzzer; then
    sudo_=""
    [[ $(id -u) -eq 0 ]] || sudo_=sudo
    $sudo_ apt-get update -qq
    version=$(clang++ --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p')
    instalar=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends)
    [[ -z $sudo_ ]] || instalar=("$sudo_" "${instalar[@]}")
    if [[ -n "$version" ]]; then
        "${instalar[@]}" "libclang-rt-${version}-dev"
    else
        "${instalar[@]}" clang libclang-rt-dev || "${instalar[@]}" clang libclang-rt-14-dev
    fi
    runtime_fuzzer || { echo "No se ha podido instalar libFuzzer para clang." >&2; exit 1; }
fi

cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DRUK_FUZZ=ON -DRUK_PRUEBAS=OFF -DRUK_BENCH=OFF -DRUK_WERROR=OFF >/dev/null

if [[ $# -gt 0 ]]; then
    arneses=("$@")
else
    arneses=()
    for f in fuzz/*.cpp; do arneses+=("$(basename "$f" .cpp)"); done
fi
objetivos=()
for a in "${arneses[@]}"; do objetivos+=("fuzz_$a"); done
cmake --build "$dir" --target "${objetivos[@]}" -j "${RUK_FUZZ_NUCLEOS:-3}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

ejecutar() {
    local a=$1
    local corpus=$dir/corpus/$a hallazgos=$dir/hallazgos/$a registro=$dir/registro/$a.log
    mkdir -p "$corpus" "$hallazgos" "$(dirname "$registro")"
    # The seeds stay as they are in the source tree; what the run learns stays in the build.
    [[ -d fuzz/corpus/$a ]] && cp -n fuzz/corpus/"$a"/* "$corpus"/ 2>/dev/null || true
    # The harness's dictionary, or its family's: sql_traductor uses sql.dict.
    local diccionario=()
    for d in "fuzz/$a.dict" "fuzz/${a%%_*}.dict"; do
        if [[ -f $d ]]; then diccionario=(-dict="$d"); break; fi
    done
    local estado=0
    "$dir/fuzz/fuzz_$a" "$corpus" "${diccionario[@]}" -max_total_time="$segundos" -timeout=10 \
        -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix="$hallazgos/" \
        >"$registro" 2>&1 || estado=$?
    local ejecuciones
    ejecuciones=$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro" | tail -n1)
    if [[ $estado -eq 0 ]]; then
        echo "$a: ${ejecuciones:-?} executions, nothing found"
    else
        echo "$a: FAILED after ${ejecuciones:-?} executions (exit $estado), see $registro and $hallazgos"
    fi
    return $estado
}

fallos=0
activos=0
for a in "${arneses[@]}"; do
    ejecutar "$a" &
    activos=$((activos + 1))
    if [[ $activos -ge $paralelo ]]; then
        wait -n || fallos=$((fallos + 1))
        activos=$((activos - 1))
    fi
done
while [[ $activos -gt 0 ]]; do
    wait -n || fallos=$((fallos + 1))
    activos=$((activos - 1))
done
[[ $fallos -eq 0 ]]
