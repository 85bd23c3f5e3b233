#!/usr/bin/env bash
# The jobs the scripts build and test with (scripts/dependencias.sh): RUK_TRABAJOS when it is a
# positive number, every core otherwise.
#
#   trabajos_test.sh <scripts/dependencias.sh>
set -uo pipefail
# shellcheck source=/dev/null
source "$1"

fallos=0
todos=$(nproc)
while IFS='|' read -r valor esperado; do
    [ "$esperado" = nproc ] && esperado=$todos
    obtenido=$(RUK_TRABAJOS=$valor nucleos)
    if [ "$obtenido" != "$esperado" ]; then
        echo "FALLO: RUK_TRABAJOS='$valor' da $obtenido, no $esperado" >&2
        fallos=$((fallos + 1))
    fi
done <<'CASOS'
2|2
12|12
|nproc
0|nproc
-1|nproc
dos|nproc
3 4|nproc
CASOS
obtenido=$(unset RUK_TRABAJOS; nucleos)
[ "$obtenido" = "$todos" ] || { echo "FALLO: sin RUK_TRABAJOS da $obtenido" >&2; fallos=$((fallos + 1)); }
[ "$fallos" -eq 0 ]
