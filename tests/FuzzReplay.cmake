# Every fuzz target (fuzz/<name>.cpp) built as a plain program of this configuration that replays the target's
# seeds (fuzz/seeds/<name>) once, as the test fuzz_replay.<name>: a target that stops building, or fails on one of
# its seeds, fails the test run. scripts/fuzz builds the same targets with libFuzzer for real runs.
add_library(fuzz_replay_main OBJECT ${CMAKE_SOURCE_DIR}/fuzz/replay/Replay.cpp)
# What each target reads with, by layer; a target named in no list gets the game's whole set.
set(FUZZ_CORE_TARGETS json_reader ubjson_reader json_mapper)
set(FUZZ_GFX_TARGETS pixmap_reader etc1_reader ktx_reader atlas_reader font_reader)
set(FUZZ_3D_TARGETS g3dj_reader g3db_reader obj_reader particle3d_effect_reader)
# The 2D effect target draws into the tests' recording batch.
set(FUZZ_GL_TARGETS particle_effect_reader)
# The skin reader makes its own GL context through the platform layer.
set(FUZZ_SCENE_TARGETS skin_reader)
# Readers of the platform stand-ins' files.
set(FUZZ_PLATFORM_TARGETS plist_reader)
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
foreach(source ${FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name}_replay ${source})
    set_target_properties(${name}_replay PROPERTIES UNITY_BUILD OFF)
    target_include_directories(${name}_replay PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name}_replay PRIVATE fuzz_replay_main)
    if(name IN_LIST FUZZ_CORE_TARGETS)
        target_link_libraries(${name}_replay PRIVATE vuz_core)
    elseif(name IN_LIST FUZZ_GFX_TARGETS)
        target_link_libraries(${name}_replay PRIVATE vuz_gfx)
    elseif(name IN_LIST FUZZ_3D_TARGETS)
        target_link_libraries(${name}_replay PRIVATE vuz_3d)
    elseif(name IN_LIST FUZZ_GL_TARGETS)
        target_link_libraries(${name}_replay PRIVATE test_support_gl test_support_plain)
    elseif(name IN_LIST FUZZ_PLATFORM_TARGETS)
        target_link_libraries(${name}_replay PRIVATE vuz_platform)
    elseif(name IN_LIST FUZZ_SCENE_TARGETS)
        target_link_libraries(${name}_replay PRIVATE vuz_scene ios_backend)
    else()
        # The game tests' small world, its fixtures and the platform layer's GL calls.
        target_link_libraries(${name}_replay PRIVATE test_support_game test_support_gl test_support_assets
            test_support_scene test_support test_support_plain zerel ios_backend GTest::gtest)
    endif()
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name})
endforeach()
