# The graphics core's tests and the platform layer's tests, both on a real headless GLES context (their
# fixtures are in Support.cmake).

vuz_layer_tests(vuz_gfx_tests vuz_gfx FOLDERS vuz/graphics vuz/assets vuz2d EXCLUDE vuz/graphics/g3d SUPPORT test_support_gl test_support_assets)

vuz_layer_tests(ios_backend_tests ios_backend FOLDERS backends platform EXCLUDE backends/ios/launcher
    SUPPORT test_support_gl test_support_ios)

# The engine's own class-path resources (the built-in font), read by the 2D tests.
target_compile_definitions(vuz_gfx_tests PRIVATE VUZ_ENGINE_RESOURCES="${CMAKE_SOURCE_DIR}/assets-engine")
# Small media files the platform layer's tests play.
target_compile_definitions(ios_backend_tests PRIVATE IOS_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/backends/ios/data"
    ZEREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# The launcher over the game and the platform layer.
if(TARGET ios_launcher)
    # Each of its sources plays the whole game: the game's headers come parsed, and its batches hold four
    # sources, so that no one unit holds up a clean build.
    vuz_layer_tests(ios_launcher_tests ios_launcher FOLDERS backends/ios/launcher SUPPORT test_support_gl test_support_ios
        PCH ${ZEREL_PCH_HEADERS})
    set_target_properties(ios_launcher_tests PROPERTIES UNITY_BUILD_BATCH_SIZE 4)
endif()
if(TARGET ios_launcher_tests)
    target_compile_definitions(ios_launcher_tests PRIVATE ZEREL_ASSETS="${CMAKE_SOURCE_DIR}/assets"
        ZEREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    # Its tests also start the built game as a process (GameProcess).
    add_dependencies(ios_launcher_tests zerel_game)
    # The seeded walks through the game run apart from the shards, one test per seed of the test's own list, each
    # alone in a process of its own (its leaks are its own) with a limit of its own. A walk is bounded by its
    # steps, which cost the same on every machine (nearly all of it the GL driver's drawing of its frames) but
    # take several times as long on a busy one: a limit per seed stays in step with the steps it bounds.
    math(EXPR last "${TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
        set_property(TEST ios_launcher_tests.shard${shard} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-Seeds/LauncherSoak.*")
    endforeach()
    set(soak_source ${CMAKE_CURRENT_SOURCE_DIR}/backends/ios/launcher/LauncherSoakTest.cpp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${soak_source})
    file(STRINGS ${soak_source} soak_seeds
        REGEX "^constexpr uint64_t SOAK_SEEDS\\[\\] = {[0-9, ]+};")
    string(REGEX REPLACE "^.*{([0-9, ]+)}.*$" "\\1" soak_seeds "${soak_seeds}")
    string(REPLACE " " "" soak_seeds "${soak_seeds}")
    string(REPLACE "," ";" soak_seeds "${soak_seeds}")
    if(NOT soak_seeds)
        message(FATAL_ERROR "No SOAK_SEEDS list found in LauncherSoakTest.cpp")
    endif()
    foreach(seed ${soak_seeds})
        add_test(NAME ios_launcher.soak.seed${seed} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/run-shard
            $<TARGET_FILE:ios_launcher_tests> --gtest_filter=Seeds/LauncherSoak.*/seed${seed} --gtest_brief=1)
        set_tests_properties(ios_launcher.soak.seed${seed} PROPERTIES TIMEOUT 300)
    endforeach()
endif()
