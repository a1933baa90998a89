# The game library's tests, on the game's fixtures (see Support.cmake) and the shared headless GL fixture where
# drawing is checked.

vuz_layer_tests(zerel_tests zerel FOLDERS engine game SUPPORT test_support_game test_support_gl test_support_assets test_support_scene
    PCH ${ZEREL_PCH_HEADERS})
# Pictures of what the player would see, written by the drawing tests for a look by eye.
target_compile_definitions(zerel_tests PRIVATE ZEREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The bundle check reads the language files and the sources that name their keys.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/game/BundleKeysTest.cpp PROPERTIES COMPILE_DEFINITIONS
    "ZEREL_ASSETS=\"${CMAKE_SOURCE_DIR}/assets\";ZEREL_SOURCES=\"${CMAKE_SOURCE_DIR}/src\"")
# The line-break check wraps every key of the list of names in the game's own language files.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/game/TextLineBreakTest.cpp PROPERTIES COMPILE_DEFINITIONS
    "ZEREL_ASSETS=\"${CMAKE_SOURCE_DIR}/assets\";ZEREL_ASSET_SOURCES=\"${CMAKE_SOURCE_DIR}/assets-src\"")
# The descriptions' counts are read from the game's own language files.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/game/upgrades/ChoiceDescriptionsTest.cpp PROPERTIES
    COMPILE_DEFINITIONS "ZEREL_ASSETS=\"${CMAKE_SOURCE_DIR}/assets\"")
