# The package as an application meets it: install the build into a fresh prefix, check what the prefix
# holds, configure and build tests/package/app against it with find_package(Ostrelo), and run the app on
# a demo database; then build the README's own example exactly as printed and run it where its database is
# missing. Arguments (-D): BUILD_DIR, APP_SOURCE, README, WORK_DIR, MAKE_DATABASE, GENERATOR, BUILD_TYPE,
# CXX_COMPILER, QT_PLUGINS_DIR (Qt's plugin folder relative to a prefix).
cmake_minimum_required(VERSION 3.22)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message(STATUS "${what}:\n${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result})")
  endif()
endfunction()

function(expect_file path present)
  if(present AND NOT EXISTS "${prefix}/${path}")
    message(FATAL_ERROR "the package lacks ${path}")
  elseif(NOT present AND EXISTS "${prefix}/${path}")
    message(FATAL_ERROR "the package holds ${path}, which should stay private")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

run("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
foreach(path IN ITEMS
    lib/cmake/Ostrelo/OstreloConfig.cmake
    lib/cmake/Ostrelo/OstreloConfigVersion.cmake
    lib/libOstrelo.QuorBase.so
    lib/libOstrelo.QuorDocking.so
    lib/libOstrelo.QuorDataGrid.a
    include/Ostrelo/DataGrid/View/QuorDataGrid.h
    include/Ostrelo/Docking/QuorDockSite.h
    include/Ostrelo/DataGrid/BandedView/QuorGridBandedTableView.h
    include/Ostrelo/DataGrid/BandedView/QuorGridBandedTableViewOptions.h
    include/Ostrelo/Designer/QuorDesignerDataGrid.h
    ${QT_PLUGINS_DIR}/designer/libOstreloDesignerPlugin.so)
  expect_file(${path} TRUE)
endforeach()
foreach(path IN ITEMS
    include/Ostrelo/Docking/QuorDockLayoutStorage.h
    include/Ostrelo/DataGrid/TableView/QuorGridLayoutDocument.h
    include/Ostrelo/Designer/Plugin/QuorDesignerPlugin.h)
  expect_file(${path} FALSE)
endforeach()

set(compiler_launcher)
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(compiler_launcher "-DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM}")
endif()
run("configure the application" "${CMAKE_COMMAND}" -S "${APP_SOURCE}" -B "${WORK_DIR}/app" -G "${GENERATOR}"
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_PREFIX_PATH=${prefix}"
    ${compiler_launcher})
run("build the application" "${CMAKE_COMMAND}" --build "${WORK_DIR}/app")

run("make the demo database" "${MAKE_DATABASE}" "${WORK_DIR}/database.sqlite")
run("run the application" "${WORK_DIR}/app/OstreloPackageApp" "${WORK_DIR}/database.sqlite")

# The README's example: the first cmake and cpp blocks under "Use it in your application", taken as they are
# printed. The project sets no C++ standard of its own: the installed targets must ask for C++20.
function(readme_block result language)
  string(FIND "${section}" "```${language}\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "the README's application section has no ${language} block")
  endif()
  string(LENGTH "```${language}\n" fence)
  math(EXPR start "${start} + ${fence}")
  string(SUBSTRING "${section}" ${start} -1 rest)
  string(FIND "${rest}" "```" end)
  string(SUBSTRING "${rest}" 0 ${end} block)
  set(${result} "${block}" PARENT_SCOPE)
endfunction()

file(READ "${README}" readme)
string(FIND "${readme}" "## Use it in your application" section_start)
if(section_start LESS 0)
  message(FATAL_ERROR "the README has no section \"Use it in your application\"")
endif()
string(SUBSTRING "${readme}" ${section_start} -1 section)
readme_block(readme_cmake cmake)
readme_block(readme_cpp cpp)
file(WRITE "${WORK_DIR}/readme-app/CMakeLists.txt" "${readme_cmake}")
file(WRITE "${WORK_DIR}/readme-app/main.cpp" "${readme_cpp}")
run("configure the README's example" "${CMAKE_COMMAND}" -S "${WORK_DIR}/readme-app" -B "${WORK_DIR}/readme-build"
    -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_PREFIX_PATH=${prefix}" ${compiler_launcher})
run("build the README's example" "${CMAKE_COMMAND}" --build "${WORK_DIR}/readme-build")

# Started where no database.sqlite lies, it reports why on stderr and ends with a failure status.
file(MAKE_DIRECTORY "${WORK_DIR}/readme-run")
execute_process(COMMAND "${WORK_DIR}/readme-build/app" WORKING_DIRECTORY "${WORK_DIR}/readme-run"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
message(STATUS "the README's example without its database (${result}):\n${output}${errors}")
if(result EQUAL 0 OR NOT errors MATCHES "Cannot open the table: Database file '[^']*database.sqlite' does not exist")
  message(FATAL_ERROR "the README's example does not report its missing database")
endif()
