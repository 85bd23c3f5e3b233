#!/usr/bin/env bash
# How CTest learns each test program's tests (cmake/ListaPruebas.cmake), tried on a small project
# of stand-in programs: one slow to list (longer than CMake's own 5 s limit, as a program is on a
# busy machine), one whose listing fails, one that lists at once. The slow one's tests run and
# pass with the properties given; the broken one is a single failing test that says why; the
# others' tests still run.
#
#   lista_pruebas_test.sh <cmake/ListaPruebas.cmake>
set -uo pipefail
modulo=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/programa.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--gtest_list_tests") == 0) {
        if (ROTA) {
            fputs("no arranca\n", stderr);
            return 1;
        }
        sleep(ESPERA);
        printf("%s.\n  Uno\n  Dos\n", SUITE);
        return 0;
    }
    const char* valor = getenv("RUK_PROPIEDAD");
    return valor && strcmp(valor, "dicha \"entera\"") == 0 ? 0 : 1;
}
C
cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Lista C)
include("$modulo")
enable_testing()
foreach(caso lenta:6:0:Lenta rota:0:1:Rota rapida:0:0:Rapida)
    string(REPLACE ":" ";" caso "\${caso}")
    list(GET caso 0 nombre)
    list(GET caso 1 espera)
    list(GET caso 2 rota)
    list(GET caso 3 suite)
    add_executable(\${nombre} programa.c)
    target_compile_definitions(\${nombre} PRIVATE ESPERA=\${espera} ROTA=\${rota} SUITE="\${suite}")
    ruk_listar_pruebas(\${nombre} PROPIEDADES ENVIRONMENT "RUK_PROPIEDAD=dicha \\"entera\\"")
endforeach()
CMAKE

if ! cmake -S "$dir" -B "$dir/b" >"$dir/configurar.log" 2>&1 ||
    ! cmake --build "$dir/b" >"$dir/construir.log" 2>&1; then
    cat "$dir/configurar.log" "$dir/construir.log" >&2
    exit 1
fi
ctest --test-dir "$dir/b" --output-on-failure >"$dir/ctest.log" 2>&1
codigo=$?

fallos=0
[ "$codigo" -ne 0 ] || { echo "FALLO: ctest no falla con un programa sin listar" >&2; fallos=$((fallos + 1)); }
while IFS='|' read -r patron; do
    grep -Eq -- "$patron" "$dir/ctest.log" ||
        { echo "FALLO: falta «$patron»" >&2; fallos=$((fallos + 1)); }
done <<'CASOS'
Lenta\.Uno \.+ +Passed
Lenta\.Dos \.+ +Passed
Rapida\.Uno \.+ +Passed
Rapida\.Dos \.+ +Passed
rota\.SinListar \.+\*\*\*Failed
No se pudieron listar las pruebas de .*/rota \(1\)
no arranca
, 1 tests failed out of 5
CASOS
[ "$fallos" -eq 0 ] || cat "$dir/ctest.log" >&2
[ "$fallos" -eq 0 ]
