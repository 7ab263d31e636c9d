# Helpers shared by every folder of the build.

# Warnings as errors on our own code only.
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

# The highest layer that exists: what tests, tools and the game link against.
function(wumpo_top_layer out)
  foreach(layer IN ITEMS scenes game vorn engine)
    if(TARGET ${layer})
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# A layer is one static library built from every .cpp below its folder.
# Headers are included by their path from the repository root
# ("engine/core/Object.h"); the framework also by "vorn/objects/XBGameObject.h".
function(wumpo_add_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  wumpo_warnings(${name})
endfunction()
