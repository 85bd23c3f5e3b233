include(${CMAKE_CURRENT_LIST_DIR}/ListaPruebas.cmake)

# How the tree is compiled cheaply: sources are compiled in batches (unity build) and every
# target reuses one precompiled header instead of writing its own. A batch shares the parsing of
# its headers and the code of the inline functions they instantiate; a file whose file-local names
# clash with another one of its folder is left out of the batches with ruk_fuera_de_lotes().

# Qt Core and standard headers nearly every source compiles. Widgets stay out: a layer that does
# not draw windows must not see them.
set(RUK_CABECERAS_PCH <QString> <QStringList> <QStringView> <QVariant> <QByteArray> <QDate>
    <QDateTime> <QList> <QHash> <QFile> <QFileInfo> <QDir> <QObject>
    <memory> <optional> <vector> <functional> <algorithm> CACHE INTERNAL "")
# The test programs' own header adds the test framework and the definitions every test is built
# with, so it is a second one, shared by all of them, and the printing of Qt's text in a failed
# comparison. <QTest> stays out: it reads the folders of each test program.
set(RUK_CABECERAS_PCH_PRUEBAS ${RUK_CABECERAS_PCH} <QApplication>
    <gtest/gtest.h> <gmock/gmock.h> ${PROJECT_SOURCE_DIR}/tests/apoyo/impresion_qt.h
    CACHE INTERNAL "")

if(RUK_LOTES)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${RUK_LOTES})
endif()

# The precompiled header every library and program reuses. It is compiled with the flags and the
# Qt Core definitions of its users: a header that no longer matches fails the build
# (-Winvalid-pch with -Werror) rather than being silently skipped.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/ruk_pch.cpp CONTENT "")
add_library(ruk_pch OBJECT ${CMAKE_BINARY_DIR}/ruk_pch.cpp)
set_target_properties(ruk_pch PROPERTIES AUTOMOC OFF)
target_link_libraries(ruk_pch PRIVATE Qt6::Core)
target_precompile_headers(ruk_pch PRIVATE ${RUK_CABECERAS_PCH})

# The source moc generates for a target is empty unless the target declares a Q_OBJECT class:
# loaded with the precompiled header, an empty source costs as much as a real one.
function(ruk_moc_sin_pch nombre)
    set_source_files_properties(
        ${CMAKE_CURRENT_BINARY_DIR}/${nombre}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${nombre} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# One static library per source folder: every .cpp and .h below it (subfolders belong to their
# own library only when they declare one). New files are picked up at the next build.
function(ruk_biblioteca nombre)
    cmake_parse_arguments(RB "" "" "DEPENDE;PRIVADO" ${ARGN})
    file(GLOB fuentes CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER fuentes EXCLUDE REGEX "_test\\.cpp$")
    set(compiladas ${fuentes})
    list(FILTER compiladas INCLUDE REGEX "\\.cpp$")
    if(NOT compiladas)
        # Headers only, so far.
        add_library(${nombre} INTERFACE)
        target_include_directories(${nombre} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${nombre} INTERFACE ${RB_DEPENDE})
        return()
    endif()
    add_library(${nombre} STATIC ${fuentes})
    target_include_directories(${nombre} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${nombre} PUBLIC ${RB_DEPENDE} PRIVATE ${RB_PRIVADO})
    target_precompile_headers(${nombre} REUSE_FROM ruk_pch)
    ruk_moc_sin_pch(${nombre})
endfunction()

# A program of the tree (not a test): one precompiled header with the libraries.
function(ruk_programa nombre)
    add_executable(${nombre} ${ARGN})
    target_precompile_headers(${nombre} REUSE_FROM ruk_pch)
    ruk_moc_sin_pch(${nombre})
endfunction()

# Sources of the current folder's target whose file-local names clash with another source of the
# same folder: compiled on their own.
function(ruk_fuera_de_lotes)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The test programs' precompiled header, with what every test source is built with.
function(ruk_pch_pruebas)
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ruk_pch_pruebas.cpp CONTENT "")
    add_library(ruk_pch_pruebas OBJECT ${CMAKE_CURRENT_BINARY_DIR}/ruk_pch_pruebas.cpp)
    set_target_properties(ruk_pch_pruebas PROPERTIES AUTOMOC OFF)
    target_link_libraries(ruk_pch_pruebas PRIVATE ruk_pruebas_base)
    target_precompile_headers(ruk_pch_pruebas PRIVATE ${RUK_CABECERAS_PCH_PRUEBAS})
    ruk_depuracion_pruebas(ruk_pch_pruebas)
endfunction()

# Test code needs line tables for its backtraces, not the full description of every local: the
# libraries it tests keep theirs.
function(ruk_depuracion_pruebas nombre)
    if(RUK_DEPURACION_PRUEBAS)
        target_compile_options(${nombre} PRIVATE
            $<$<CONFIG:Debug>:${RUK_DEPURACION_PRUEBAS}>)
    endif()
endfunction()

# One test program per test folder, run through CTest.
function(ruk_pruebas nombre)
    cmake_parse_arguments(RP "" "" "DEPENDE" ${ARGN})
    file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT fuentes)
        return()
    endif()
    add_executable(${nombre} ${fuentes})
    target_link_libraries(${nombre} PRIVATE ${RP_DEPENDE} ruk_pruebas_main)
    target_precompile_headers(${nombre} REUSE_FROM ruk_pch_pruebas)
    ruk_moc_sin_pch(${nombre})
    ruk_depuracion_pruebas(${nombre})
    ruk_descubrir_pruebas(${nombre})
endfunction()

# A test program's tests, run through CTest offscreen; each is listed when CTest runs
# (ListaPruebas.cmake). Under the sanitizers, the leak checker leaves out what the system's
# libraries keep for themselves (tests/sanitizers/lsan.supp); options the user gives it in
# LSAN_OPTIONS are kept.
function(ruk_descubrir_pruebas nombre)
    set(fugas)
    if(RUK_SANITIZERS)
        set(supresiones ${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp)
        set(fugas ENVIRONMENT_MODIFICATION
            "LSAN_OPTIONS=string_append::suppressions=\"${supresiones}\"")
    endif()
    ruk_listar_pruebas(${nombre}
        PROPIEDADES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${fugas})
endfunction()
