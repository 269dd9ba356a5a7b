# The browser build (emcmake): the libraries come from the prefix scripts/build-web-deps
# made (pass it as CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH); the game becomes one page.
# It provides the same targets the desktop build links, so the rest of the build is shared.

set(GAME_TESTS OFF CACHE BOOL "" FORCE)
set(GAME_BENCH OFF CACHE BOOL "" FORCE)
# The page's file system holds the assets at its root.
set(GAME_ASSET_DIR /assets)

# The game throws and catches (JSON reading); emscripten aborts on a throw without this.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_image::SDL2_image-static
  SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
# The browser has neither curl nor threads here: HTTP goes through its fetch instead.
add_library(CURL::libcurl INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# Header-only libraries come from the host's Debian packages; the toolchain searches only
# its own root, so they are reached through links in the build folder.
set(host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_include})
foreach(dir nlohmann glm)
  if(NOT EXISTS ${host_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_include}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_include})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_include})

# The page: spear-ragdoll.html, .js, .wasm and .data (assets and the font), each also
# gzipped for the server.
function(web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  # SDL built by hand needs two JS helpers emscripten's own SDL would pull in (audio resume
  # on the first touch, and callbacks). Written from here: a Makefile mangles the '$'.
  set(funcs ${CMAKE_BINARY_DIR}/web-library-funcs.txt)
  file(WRITE ${funcs} "$autoResumeAudioContext\n$dynCall\n")
  set(shell ${CMAKE_SOURCE_DIR}/web/shell.html)
  set(library ${CMAKE_SOURCE_DIR}/web/library.js)
  set_target_properties(${target} PROPERTIES SUFFIX .html)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -lidbfs.js -sFETCH=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}
    --shell-file ${shell} -sMINIFY_HTML=0 --js-library ${library}
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@${font}")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell} ${library} ${asset_files})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND gzip -9 -k -f ${target}.js ${target}.wasm ${target}.data
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
