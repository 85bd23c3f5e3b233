# Qt headers every target compiles: precompiled once per target.
set(RUK_CABECERAS_PCH <QString> <QStringList> <QVariant> <QByteArray> <QDate> <QDateTime> <QList>
    <memory> <optional> <vector> <functional> CACHE INTERNAL "")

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
    target_precompile_headers(${nombre} PRIVATE ${RUK_CABECERAS_PCH})
endfunction()

# One test program per test folder, run through CTest. Each test is discovered when CTest runs.
function(ruk_pruebas nombre)
    cmake_parse_arguments(RP "" "" "DEPENDE" ${ARGN})
    file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT fuentes)
        return()
    endif()
    add_executable(${nombre} ${fuentes})
    target_link_libraries(${nombre} PRIVATE ${RP_DEPENDE} ruk_pruebas_main GTest::gtest GTest::gmock Qt6::Test)
    target_precompile_headers(${nombre} PRIVATE ${RUK_CABECERAS_PCH})
    gtest_discover_tests(${nombre}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
