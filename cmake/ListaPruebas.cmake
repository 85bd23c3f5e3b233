# How CTest learns the tests of each test program: it lists them (--gtest_list_tests) when it
# starts, again only after the program was rebuilt. On a busy machine a program waits long for
# the processor and the disk before it prints its list, so the listing is given as long as a test
# (RUK_LIMITE_LISTADO, seconds). It runs in a CMake of its own: a program that cannot be listed
# (it fails, or runs out of time) becomes one failing test that says why, and every other
# program's tests still run.
#
# Included by the build (ruk_listar_pruebas), and run by the test that stands for a program that
# could not be listed (cmake -D RUK_FALLO_LISTADO=<file> -P ListaPruebas.cmake).

set(RUK_LIMITE_LISTADO 300 CACHE STRING
    "Seconds a test program is given to list its tests when CTest starts")

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED RUK_FALLO_LISTADO)
    file(READ "${RUK_FALLO_LISTADO}" motivo)
    message(NOTICE "${motivo}")
    message(FATAL_ERROR "Sin lista de pruebas.")
endif()

set(RUK_LISTA_PRUEBAS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# The tests of program nombre (a target), each run with the properties given. Written into the
# CTest file of the current folder.
function(ruk_listar_pruebas nombre)
    cmake_parse_arguments(RL "" "" "PROPIEDADES" ${ARGN})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${nombre})
    set(lista ${base}_pruebas.cmake)
    set(fallo ${base}_no_listado.txt)
    # Brackets keep each value whole, whatever it holds (a list, quotes).
    set(propiedades)
    foreach(p IN LISTS RL_PROPIEDADES)
        string(APPEND propiedades "[==[${p}]==] ")
    endforeach()
    file(GENERATE OUTPUT ${base}_incluir.cmake CONTENT
"set(programa [==[$<TARGET_FILE:${nombre}>]==])
if(NOT EXISTS \"\${programa}\")
    add_test(${nombre}_NOT_BUILT ${nombre}_NOT_BUILT)
    return()
endif()
if(NOT EXISTS [==[${lista}]==] OR
   NOT [==[${lista}]==] IS_NEWER_THAN \"\${programa}\" OR
   NOT [==[${lista}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    file(REMOVE [==[${lista}]==])
    set(propiedades ${propiedades})
    execute_process(
        COMMAND [==[${CMAKE_COMMAND}]==]
            -D \"TEST_EXECUTABLE=\${programa}\"
            -D [==[TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}]==]
            -D \"TEST_PROPERTIES=\${propiedades}\"
            -D [==[TEST_LIST=${nombre}_TESTS]==]
            -D [==[CTEST_FILE=${lista}.nuevo]==]
            -D [==[TEST_DISCOVERY_TIMEOUT=${RUK_LIMITE_LISTADO}]==]
            -P [==[${CMAKE_ROOT}/Modules/GoogleTestAddTests.cmake]==]
        RESULT_VARIABLE resultado
        OUTPUT_VARIABLE salida
        ERROR_VARIABLE salida)
    if(NOT resultado EQUAL 0)
        file(REMOVE [==[${lista}.nuevo]==])
        file(WRITE [==[${fallo}]==]
            \"No se pudieron listar las pruebas de \${programa} (\${resultado}):\\n\${salida}\")
        add_test(${nombre}.SinListar [==[${CMAKE_COMMAND}]==]
            -D [==[RUK_FALLO_LISTADO=${fallo}]==] -P [==[${RUK_LISTA_PRUEBAS_SCRIPT}]==])
        return()
    endif()
    file(RENAME [==[${lista}.nuevo]==] [==[${lista}]==])
endif()
include([==[${lista}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_incluir.cmake)
endfunction()
