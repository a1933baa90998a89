# The scene graph's tests: mostly against a recording batch and the headless application, a few on the real
# headless GLES context.

file(GLOB_RECURSE SCENE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/vuz/scenes/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/scene/*.cpp)
add_executable(vuz_scene_tests ${SCENE_TEST_SOURCES})
target_link_libraries(vuz_scene_tests PRIVATE test_support test_support_gl vuz_scene GTest::gtest_main)
# Whole archives: pooled types register themselves from their own files.
set_target_properties(vuz_scene_tests PROPERTIES LINK_LIBRARY_OVERRIDE_vuz_core WHOLE_ARCHIVE
    LINK_LIBRARY_OVERRIDE_vuz_gfx WHOLE_ARCHIVE LINK_LIBRARY_OVERRIDE_vuz_scene WHOLE_ARCHIVE)
add_test(NAME vuz_scene_tests COMMAND vuz_scene_tests --gtest_brief=1)
