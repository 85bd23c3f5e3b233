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

# The stand-ins are scripts, so that the project needs no compiler: on a busy machine finding and
# trying one takes longer than the listing that is tested.
for caso in lenta:6:0:Lenta rota:0:1:Rota rapida:0:0:Rapida; do
    IFS=: read -r nombre espera rota suite <<<"$caso"
    cat >"$dir/$nombre" <<SH
#!/bin/sh
if [ "\$1" = --gtest_list_tests ]; then
    if [ $rota = 1 ]; then
        echo "no arranca" >&2
        exit 1
    fi
    sleep $espera
    printf '%s.\\n  Uno\\n  Dos\\n' $suite
    exit 0
fi
[ "\$RUK_PROPIEDAD" = 'dicha "entera"' ]
SH
    chmod +x "$dir/$nombre"
done
cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Lista NONE)
include("$modulo")
enable_testing()
foreach(nombre lenta rota rapida)
    add_executable(\${nombre} IMPORTED)
    set_target_properties(\${nombre} PROPERTIES IMPORTED_LOCATION "$dir/\${nombre}")
    ruk_listar_pruebas(\${nombre} PROPIEDADES ENVIRONMENT "RUK_PROPIEDAD=dicha \\"entera\\"")
endforeach()
CMAKE

if ! cmake -S "$dir" -B "$dir/b" >"$dir/configurar.log" 2>&1; then
    cat "$dir/configurar.log" >&2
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
