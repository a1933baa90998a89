# The 3D layer's tests: attribute sets, models and readers on plain data, the render context and the shaders
# on the real headless GLES context, and the model loader through a real asset manager.
if(TARGET vuz_3d)
    vuz_layer_tests(vuz_3d_tests vuz_3d FOLDERS vuz/graphics/g3d SUPPORT test_support_gl test_support_assets)
    # Batches of four: eight of the particle system's tests in one unit made the longest compile of a clean build.
    set_target_properties(vuz_3d_tests PROPERTIES UNITY_BUILD_BATCH_SIZE 4)
    # The engine's own class-path resources (the default shader's program texts).
    target_compile_definitions(vuz_3d_tests PRIVATE VUZ_ENGINE_RESOURCES="${CMAKE_SOURCE_DIR}/assets-engine"
        VUZ_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/vuz/graphics/g3d/data")
endif()
