# Helpers shared by every folder of the build.

# Warnings as errors on our own code only. Every target of ours (layers, programs, tools, tests,
# benchmarks, harnesses) goes through here: the one place for a flag they all share.
function(wumpo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports -Wrestrict inside libstdc++'s std::string once `"text" + a_string` is inlined: a
  # known false positive in the system header (GCC bugs 105329, 105651), gone in GCC 13. Only that
  # compiler's optimised builds, where the inlining happens, lose the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
endfunction()

# Headers are included by their path from their layer's name: "engine/core/Object.h",
# "vorn/objects/XBGameObject.h", "game/world/XBGameWorld.h", "scenes/XBWGame.h", "app/HeadlessGame.h".
# No target is given the repository root, where every layer is in sight. Each layer has instead a folder
# of its own in the build tree, include/NAME/, holding one link, NAME, to the layer's source folder, and
# the layer's targets pass that folder on to whatever links them. So a target sees the layers it links
# (itself and those below it) and no others: an include that runs up to a higher layer does not
# compile. Inside game/, one library, tests/layers checks the sub-folders' order; it also checks every
# include of every layer whether it is compiled or not.
function(wumpo_layer_headers target name folder)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# wumpo_add_layer(NAME SOURCE...): the layer NAME, one static library from the sources its folder's
# CMakeLists.txt lists, its headers included as "NAME/...".
function(wumpo_add_layer name)
  add_library(${name} STATIC ${ARGN})
  wumpo_layer_headers(${name} ${name} ${CMAKE_CURRENT_SOURCE_DIR})
  wumpo_warnings(${name})
endfunction()
