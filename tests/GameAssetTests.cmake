# The game's own asset set under assets/, opened through the engine's readers on a real headless GLES
# context, and remade by the asset generator into a temporary folder to prove it reproducible.
if(TARGET asset_generator)
    file(GLOB_RECURSE GAME_ASSET_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/game-assets/*.cpp)
    add_executable(game_asset_tests ${GAME_ASSET_TEST_SOURCES})
    target_link_libraries(game_asset_tests PRIVATE ios_backend test_support test_support_plain test_support_gl GTest::gtest_main)
    target_precompile_headers(game_asset_tests REUSE_FROM test_support)
    add_dependencies(game_asset_tests asset_generator)
    target_compile_definitions(game_asset_tests PRIVATE
        ZEREL_ASSETS="${CMAKE_SOURCE_DIR}/assets"
        ZEREL_ASSET_SOURCES="${CMAKE_SOURCE_DIR}/assets-src"
        ZEREL_ASSET_GENERATOR="$<TARGET_FILE:asset_generator>"
        ZEREL_ASSET_FONT="${ZEREL_ASSET_FONT}"
        ZEREL_CONTACT_SHEETS="${CMAKE_BINARY_DIR}")
    add_test(NAME game_asset_tests COMMAND game_asset_tests --gtest_brief=1)
endif()
