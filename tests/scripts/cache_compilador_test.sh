#!/usr/bin/env bash
# The compiler launcher the build configures serves a second clean build from the compiler
# cache: a precompiled header made and then used, as the build makes and uses its own, twice in
# a private cache, the second time with no compilation. Only what the launcher carries counts:
# the caller's cache settings are left out.
#
#   cache_compilador_test.sh <launcher ...> -- <compiler>
# Exits 77 (skipped) when the build has no compiler cache.
set -euo pipefail
lanzador=()
while [ "$1" != -- ]; do lanzador+=("$1"); shift; done
compilador=$2
ccache=
for parte in "${lanzador[@]}"; do
    [ "$(basename -- "$parte")" = ccache ] && ccache=$parte
done
[ -n "$ccache" ] || { echo "sin caché de compilación"; exit 77; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for variable in $(env | sed -n 's/^\(CCACHE_[A-Z_]*\)=.*/\1/p'); do unset "$variable"; done
export CCACHE_DIR="$dir/cache" CCACHE_CONFIGPATH="$dir/ccache.conf"
: > "$CCACHE_CONFIGPATH"
cd "$dir"
printf '#include <string>\n#include <vector>\n' > pch.hxx
: > pch.hxx.cxx
printf 'int f() { return int(std::vector<std::string>{"a"}.size()); }\n' > a.cpp

construir() {
    rm -f pch.hxx.gch a.o
    "${lanzador[@]}" "$compilador" -Winvalid-pch -x c++-header -include "$dir/pch.hxx" \
        -MD -MF pch.d -o pch.hxx.gch -c pch.hxx.cxx
    "${lanzador[@]}" "$compilador" -Winvalid-pch -include "$dir/pch.hxx" -MD -MF a.d \
        -o a.o -c a.cpp
}
estadistica() {
    "$ccache" --print-stats | awk -v k="$1" '$1 == k { print $2 }'
}

construir
"$ccache" --zero-stats > /dev/null
construir
aciertos=$(( $(estadistica direct_cache_hit) + $(estadistica preprocessed_cache_hit) ))
sin_pch=$(estadistica could_not_use_precompiled_header)
echo "aciertos: $aciertos de 2; sin cabecera precompilada: $sin_pch"
[ "$aciertos" -eq 2 ] && [ "$sin_pch" -eq 0 ]
