# The browser build (preset web, driven by scripts/web): the libraries come from the prefix that
# scripts/web builds from Debian's sources; header-only libraries come from the host's /usr/include
# through a folder of their own, since the whole of /usr/include would shadow the web's C library.
set(PILLSTORM_WEB_DEPS "" CACHE PATH "Prefix of the browser build's libraries (scripts/web deps makes it)")
# A web build's program cannot run at build time: the icons come from the desktop build's pillstorm_icons.
set(PILLSTORM_WEB_ICONS "" CACHE PATH "The desktop build's icon folder (scripts/web build makes it)")
if(NOT EXISTS "${PILLSTORM_WEB_ICONS}/hicolor/512x512/apps/pillstorm.png")
  message(FATAL_ERROR "no icons in \"${PILLSTORM_WEB_ICONS}\": build the desktop's pillstorm_icon_files first")
endif()
if(NOT EXISTS "${PILLSTORM_WEB_DEPS}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "no browser libraries in \"${PILLSTORM_WEB_DEPS}\": run scripts/web deps")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${PILLSTORM_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${PILLSTORM_WEB_DEPS}/lib/pkgconfig")
set(SQLite3_INCLUDE_DIR "${PILLSTORM_WEB_DEPS}/include" CACHE PATH "")
set(SQLite3_LIBRARY "${PILLSTORM_WEB_DEPS}/lib/libsqlite3.a" CACHE FILEPATH "")

set(PILLSTORM_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
foreach(library glm nlohmann)
  file(MAKE_DIRECTORY "${PILLSTORM_HOST_HEADERS}")
  file(CREATE_LINK "/usr/include/${library}" "${PILLSTORM_HOST_HEADERS}/${library}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${PILLSTORM_HOST_HEADERS}")
file(WRITE "${CMAKE_BINARY_DIR}/host-packages/nlohmann_jsonConfig.cmake"
  "add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${PILLSTORM_HOST_HEADERS}\")\n")
set(nlohmann_json_DIR "${CMAKE_BINARY_DIR}/host-packages" CACHE PATH "" FORCE)

# The browser brings its own GL entry points and HTTP: empty stand-ins keep the link lines as they are.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(PkgConfig::CURL INTERFACE IMPORTED)

# The data loaders report bad files by exception, which emscripten leaves out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang 14 names its own coroutine lookup deprecated with this libc++ (platform/objects/coroutine.h), and
# EM_ASM's $0 arguments are not standard identifiers.
target_compile_options(pillstorm_warnings INTERFACE -Wno-deprecated-experimental-coroutine
  -Wno-dollar-in-identifier-extension)

# Sources that differ: the browser's fetch and frame loop replace curl and the sleeping loop.
function(pillstorm_web_sources list_var part)
  set(sources ${${list_var}})
  file(GLOB web CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/*.cpp)
  if(part STREQUAL "core")
    list(FILTER sources EXCLUDE REGEX "/platform/outside/(net_curl|curl_library)\\.cpp$")
    list(FILTER web EXCLUDE REGEX "/browser_loop\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "/platform/desktop/windowed_loop\\.cpp$")
    list(FILTER web INCLUDE REGEX "/browser_loop\\.cpp$")
  endif()
  set(${list_var} ${sources} ${web} PARENT_SCOPE)
endfunction()

# The fonts cut to the characters of the game's texts: its sources and data files.
function(pillstorm_web_fonts out_var asset_dir)
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/cut_fonts.py)
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
    ${CMAKE_SOURCE_DIR}/assets/*.json)
  set(outputs "")
  foreach(font ${ARGN})
    get_filename_component(name ${font} NAME)
    list(APPEND outputs ${asset_dir}/${name})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND python3 ${script} ${asset_dir} ${ARGN} --texts ${texts}
    DEPENDS ${script} ${ARGN} ${texts} COMMENT "Cutting the fonts to the game's glyphs" VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# The page: index.html loading pillstorm.js, its .wasm and the packed assets in .data; then the
# folder a host serves (build/web/page), made by make_page.mjs from them.
# The files after asset_dir are what it packs: a change to one packs them again.
function(pillstorm_web_page target asset_dir)
  set(web ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${web}/pre.js;${web}/library.js;${ARGN}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html $<TARGET_FILE_DIR:${target}>/index.html VERBATIM)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page/index.html
    COMMAND node ${web}/make_page.mjs $<TARGET_FILE_DIR:${target}> ${PILLSTORM_WEB_ICONS} ${web} ${CMAKE_BINARY_DIR}/page
    DEPENDS ${target} ${web}/make_page.mjs ${web}/index.html ${web}/service_worker.js
            ${PILLSTORM_WEB_ICONS}/hicolor/512x512/apps/pillstorm.png
    COMMENT "Making the page folder" VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page/index.html)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864 -sFETCH=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
    # SDL's audio calls back through dynCall from its inline JavaScript, which the linker cannot
    # see; the name is read from a file since no quoting carries a "$" through CMake, Ninja and sh.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json"
    "SHELL:--preload-file ${asset_dir}@/assets" "SHELL:--pre-js ${web}/pre.js" "SHELL:--js-library ${web}/library.js"
    # The frame loop sleeps between animation frames; only the calls on its way are rewritten
    # for that (asyncify), so the rest of the game runs at full speed.
    -sASYNCIFY "-sASYNCIFY_IMPORTS=[\"pillstorm_wait_for_animation_frame\",\"invoke_*\"]"
    "-sASYNCIFY_ONLY=[\"main\",\"dynCall_*\",\"RunGame*\",\"*RunInWindow*\",\"platform::RunWindowed*\"]")
endfunction()
