# The game library's tests: recording fakes of the game application's seams, a file-backed preference store,
# and the shared headless GL fixture where drawing is checked.

file(GLOB SUPPORT_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/game/*.cpp)
add_library(test_support_game OBJECT ${SUPPORT_GAME_SOURCES})
target_include_directories(test_support_game PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support_game PUBLIC zerel test_support_gl test_support_assets test_support_scene GTest::gtest)
target_precompile_headers(test_support_game REUSE_FROM test_support)
# The HUD's fixture draws with the game's own asset set.
target_compile_definitions(test_support_game PRIVATE ZEREL_ASSETS="${CMAKE_SOURCE_DIR}/assets"
    ZEREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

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
