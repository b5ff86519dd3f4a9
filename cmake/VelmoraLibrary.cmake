# Headers nearly every file of a kind includes, parsed once per target instead of once
# per file (VELMORA_PCH=OFF parses them in every file, as a check that each file names
# what it uses). The subsystems see QtCore only; Widgets is for the layers that link it.
option(VELMORA_PCH "Precompile the common Qt, standard and test headers per target" ON)
set(velmora_std_headers <algorithm> <vector> <memory> <functional> <optional> <string> <cstdint>)
set(velmora_core_headers <QString> <QStringList> <QByteArray> <QFile> <QDir> <QFileInfo> ${velmora_std_headers})
set(velmora_widgets_headers <QWidget> <QApplication>)
set(velmora_test_headers ${CMAKE_SOURCE_DIR}/tests/support/qt_printers.h ${velmora_core_headers}
    ${velmora_widgets_headers} <gtest/gtest.h> <gmock/gmock.h> <QTemporaryDir> <QProcess> <QElapsedTimer>
    <thread> <chrono> <atomic>)
function(velmora_precompile name)
  if(VELMORA_PCH)
    target_precompile_headers(${name} PRIVATE ${ARGN})
  endif()
endfunction()

# velmora_library(<name> [GLIB] [LINK libs...])
# One static library per source folder, from every .cpp/.h in that folder. GLIB: its
# files include GLib's headers, which name a field `signals`, Qt's keyword macro, and
# must come first: only the standard headers are precompiled.
function(velmora_library name)
  cmake_parse_arguments(ARG "GLIB" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # A folder whose code has not landed yet still gives its library.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(CONFIGURE OUTPUT ${sources} CONTENT "namespace { [[maybe_unused]] int unused; }\n")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LINK})
  if(ARG_GLIB)
    velmora_precompile(${name} ${velmora_std_headers})
  elseif("Qt6::Widgets" IN_LIST ARG_LINK)
    velmora_precompile(${name} ${velmora_core_headers} ${velmora_widgets_headers})
  else()
    velmora_precompile(${name} ${velmora_core_headers})
  endif()
endfunction()

# velmora_test(<name> [LINK libs...]): one GoogleTest program from every .cpp in the folder.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINK} velmora_testsupport GTest::gtest GTest::gmock)
  velmora_precompile(${name} ${velmora_test_headers})
  # The test main (tests/support) sets the environment when unset: offscreen, a fake sink, the folders.
  # Parameterised suites name their cases (support/case_name.h); the values stay out of the names.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()
