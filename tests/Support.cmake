# The tests' shared fixtures, one object library per kind. Those without GoogleTest serve the benchmarks and
# tools as well, so this file is read whenever the tests or the benchmarks are built.

# The shared fixtures in two parts: test_support_plain uses no test framework, so benchmarks and tools reuse it;
# test_support adds what only GoogleTest programs need (value printers, the per-test reset of process state).
file(GLOB_RECURSE SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
list(FILTER SUPPORT_SOURCES EXCLUDE REGEX "/support/(gl|scene|assets|game|ios)/")
set(SUPPORT_GTEST_SOURCES ${SUPPORT_SOURCES})
list(FILTER SUPPORT_GTEST_SOURCES INCLUDE REGEX "/support/(ProcessState|RunningTest|ValuePrinters)\\.cpp$")
list(REMOVE_ITEM SUPPORT_SOURCES ${SUPPORT_GTEST_SOURCES})
add_library(test_support_plain OBJECT ${SUPPORT_SOURCES})
target_include_directories(test_support_plain PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support_plain PUBLIC vuz_core)
add_library(test_support OBJECT ${SUPPORT_GTEST_SOURCES})
target_link_libraries(test_support PUBLIC test_support_plain GTest::gtest GTest::gmock)
# Every test sees the printers, so that a value prints the same way wherever a comparison of it fails. The
# engine headers that nearly every test reads come parsed too, as in the libraries' own precompiled header.
set(TEST_PCH_HEADERS <gtest/gtest.h> ${CMAKE_CURRENT_SOURCE_DIR}/support/ValuePrinters.h
    ${CMAKE_SOURCE_DIR}/src/vuz/utils/Array.h ${CMAKE_SOURCE_DIR}/src/vuz/utils/Exceptions.h
    ${CMAKE_SOURCE_DIR}/src/vuz/utils/Text.h)
target_precompile_headers(test_support PRIVATE ${TEST_PCH_HEADERS})

# The shared GL fixture: a surfaceless EGL context and a recording GL. It uses no test framework, so the
# benchmarks draw on it too.
file(GLOB SUPPORT_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/gl/*.cpp)
add_library(test_support_gl OBJECT ${SUPPORT_GL_SOURCES})
target_include_directories(test_support_gl PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support_gl PUBLIC ios_backend test_support_plain)

# Fake loaders and a fake audio service for the asset manager's tests.
file(GLOB SUPPORT_ASSETS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/assets/*.cpp)
add_library(test_support_assets OBJECT ${SUPPORT_ASSETS_SOURCES})
target_include_directories(test_support_assets PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support_assets PUBLIC vuz_gfx GTest::gtest)
target_precompile_headers(test_support_assets REUSE_FROM test_support)

# The platform layer run headless, as the phone would run it (no GoogleTest: benchmarks use it too).
file(GLOB SUPPORT_IOS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/ios/*.cpp)
add_library(test_support_ios OBJECT ${SUPPORT_IOS_SOURCES})
target_include_directories(test_support_ios PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
# Xlib: the tests read what the X server shows of a window and ask for a window manager.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(test_support_ios PUBLIC ios_backend test_support_plain PkgConfig::X11 PRIVATE PkgConfig::PLATFORM)
# The built game, which GameProcess starts as a process of its own; a program whose tests start it depends on
# zerel_game so that it is built first.
if(TARGET zerel_game)
    target_compile_definitions(test_support_ios PRIVATE ZEREL_GAME_EXECUTABLE="$<TARGET_FILE:zerel_game>"
        ZEREL_GAME_BUNDLE="${CMAKE_SOURCE_DIR}/assets")
endif()

# The scene set-up (SceneSetup.h) uses no test framework; the GoogleTest fixture over it is SceneFixture.h.
file(GLOB SUPPORT_SCENE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/scene/*.cpp)
add_library(test_support_scene OBJECT ${SUPPORT_SCENE_SOURCES})
target_include_directories(test_support_scene PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support_scene PUBLIC vuz_scene test_support_gl)

# The game's fixtures: recording fakes of the game application's seams, a file-backed preference store, and
# boards and screens on the shared headless GL fixture.
if(TARGET zerel)
    file(GLOB SUPPORT_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/game/*.cpp)
    add_library(test_support_game OBJECT ${SUPPORT_GAME_SOURCES})
    target_include_directories(test_support_game PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(test_support_game PUBLIC zerel test_support_gl test_support_assets test_support_scene GTest::gtest)
    target_precompile_headers(test_support_game REUSE_FROM test_support)
    # The HUD's fixture draws with the game's own asset set.
    target_compile_definitions(test_support_game PRIVATE ZEREL_ASSETS="${CMAKE_SOURCE_DIR}/assets"
        ZEREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endif()
