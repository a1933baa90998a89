# The scene graph's tests: mostly against a recording batch and the headless application, a few on the real
# headless GLES context.

vuz_layer_tests(vuz_scene_tests vuz_scene FOLDERS vuz/scenes SUPPORT test_support_scene test_support_gl)
# The widget tests draw text with the engine's built-in font.
target_compile_definitions(vuz_scene_tests PRIVATE VUZ_ENGINE_RESOURCES="${CMAKE_SOURCE_DIR}/assets-engine")
