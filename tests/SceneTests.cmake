# The scene graph's tests: mostly against a recording batch and the headless application, a few on the real
# headless GLES context.

# The scene set-up (SceneSetup.h) uses no test framework; the GoogleTest fixture over it is SceneFixture.h.
file(GLOB SUPPORT_SCENE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/scene/*.cpp)
add_library(test_support_scene OBJECT ${SUPPORT_SCENE_SOURCES})
target_include_directories(test_support_scene PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support_scene PUBLIC vuz_scene test_support_gl)

vuz_layer_tests(vuz_scene_tests vuz_scene FOLDERS vuz/scenes SUPPORT test_support_scene test_support_gl)
# The widget tests draw text with the engine's built-in font.
target_compile_definitions(vuz_scene_tests PRIVATE VUZ_ENGINE_RESOURCES="${CMAKE_SOURCE_DIR}/assets-engine")
