# The graphics core's tests and the platform layer's tests, both on a real headless GLES context.

# The shared GL fixture: a surfaceless EGL context and a recording GL.
file(GLOB SUPPORT_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/gl/*.cpp)
add_library(test_support_gl OBJECT ${SUPPORT_GL_SOURCES})
target_include_directories(test_support_gl PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support_gl PUBLIC ios_backend GTest::gtest)

function(vuz_gl_test_program name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE test_support test_support_gl GTest::gtest_main)
    # Whole archives, as for the core's tests, now that the layers also link each other plainly.
    set_target_properties(${name} PROPERTIES LINK_LIBRARY_OVERRIDE_vuz_core WHOLE_ARCHIVE
        LINK_LIBRARY_OVERRIDE_vuz_gfx WHOLE_ARCHIVE)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
endfunction()

file(GLOB_RECURSE GFX_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/vuz/graphics/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vuz/assets/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/assets/*.cpp)
vuz_gl_test_program(vuz_gfx_tests ${GFX_TEST_SOURCES})

file(GLOB_RECURSE BACKEND_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/backends/*.cpp)
vuz_gl_test_program(ios_backend_tests ${BACKEND_TEST_SOURCES})

# The engine's own class-path resources (the built-in font), read by the 2D tests.
target_compile_definitions(vuz_gfx_tests PRIVATE VUZ_ENGINE_RESOURCES="${CMAKE_SOURCE_DIR}/assets-engine")
