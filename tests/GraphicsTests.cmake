# The graphics core's tests and the platform layer's tests, both on a real headless GLES context.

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

vuz_layer_tests(vuz_gfx_tests vuz_gfx FOLDERS vuz/graphics vuz/assets vuz2d EXCLUDE vuz/graphics/g3d SUPPORT test_support_gl test_support_assets)

# The platform layer run headless, as the phone would run it (no GoogleTest: benchmarks use it too).
file(GLOB SUPPORT_IOS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/ios/*.cpp)
add_library(test_support_ios OBJECT ${SUPPORT_IOS_SOURCES})
target_include_directories(test_support_ios PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
# Xlib: the tests read what the X server shows of a window and ask for a window manager.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(test_support_ios PUBLIC ios_backend test_support_plain PkgConfig::X11 PRIVATE PkgConfig::PLATFORM)

vuz_layer_tests(ios_backend_tests ios_backend FOLDERS backends platform EXCLUDE backends/ios/launcher
    SUPPORT test_support_gl test_support_ios)

# The engine's own class-path resources (the built-in font), read by the 2D tests.
target_compile_definitions(vuz_gfx_tests PRIVATE VUZ_ENGINE_RESOURCES="${CMAKE_SOURCE_DIR}/assets-engine")
# Small media files the platform layer's tests play.
target_compile_definitions(ios_backend_tests PRIVATE IOS_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/backends/ios/data"
    ZEREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# The launcher over the game and the platform layer.
if(TARGET ios_launcher)
    vuz_layer_tests(ios_launcher_tests ios_launcher FOLDERS backends/ios/launcher SUPPORT test_support_gl test_support_ios)
endif()
if(TARGET ios_launcher_tests)
    target_compile_definitions(ios_launcher_tests PRIVATE ZEREL_ASSETS="${CMAKE_SOURCE_DIR}/assets"
        ZEREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endif()
