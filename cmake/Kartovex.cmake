# Helpers shared by the folders' CMakeLists.

# kx_library(<name> [QT] DEPS <targets...>)
# One static library kx_<name> from every source file of the current folder.
function(kx_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(kx_${name} STATIC ${sources})
  target_include_directories(kx_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(kx_${name} PUBLIC KX_VERSION_TEXT="${PROJECT_VERSION}")
  if(ARG_QT)
    set_target_properties(kx_${name} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_DEPS)
    target_link_libraries(kx_${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# kx_gtest(<target> SOURCES <files...> LIBS <targets...> [QT])
# A GoogleTest executable whose cases CTest discovers. Qt tests run offscreen.
function(kx_gtest target)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_QT)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  else()
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    KX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    KX_BIN_DIR="${KX_BIN_DIR}")
  set(env "QT_QPA_PLATFORM=offscreen")
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${KX_BIN_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "${env}" LABELS "${ARG_LABELS}")
endfunction()
