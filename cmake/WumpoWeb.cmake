# The browser build (emscripten, through scripts/web): the game as a page,
# wumpo.html with its .js and .wasm, the data preloaded into the page's
# file system.

# The libraries our code uses throw and catch (CLI11, nlohmann-json).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Makes `target` the page in the build folder's top.
function(wumpo_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  target_sources(${target} PRIVATE ${web}/BrowserStorage.cpp)
  wumpo_layer_headers(${target} web ${web})
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # SDL's audio resumes the page's audio context on the first click or key,
  # through these library functions; CMake would mangle their "$", so they
  # go through a response file.
  set(functions ${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.rsp)
  file(WRITE ${functions} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0 -lidbfs.js
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "@${functions}")
  # The page never chooses the tablet-HD art (app/XBDisplayProfile.h): it stays out of the download.
  foreach(folder IN ITEMS ipad-hd ui-bgs/ipad-hd gameassets/big)
    target_link_options(${target} PRIVATE "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/${folder}")
  endforeach()
  # The data's own index changes whenever the data does.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web}/shell.html ${web}/pre.js ${CMAKE_SOURCE_DIR}/data/content-sources.txt)
endfunction()
