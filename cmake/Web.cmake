# The browser build (configured with emcmake): the same game and engine, the desktop's SDL
# renderer, event routing and audio, and the web frontend, linked against the libraries that
# tools/web/build-deps.sh built from Debian's sources into FINDLET_WEB_DEPS. The resources are
# packed beside it by tools/web/package.py.

if(NOT FINDLET_WEB_DEPS)
    message(FATAL_ERROR "FINDLET_WEB_DEPS names the folder of the web build's libraries")
endif()

# The libraries the web build links, in link order; a new one is one more name here.
set(FINDLET_WEB_LIBRARIES SDL2_ttf SDL2_image SDL2_mixer SDL2 harfbuzz freetype png16
    vorbisfile vorbis ogg thai datrie unibreak z)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS
     src/platform/*.cpp src/platform/core/*.cpp src/platform/services/*.cpp
     src/platform/text/*.cpp src/platform/web/*.cpp
     src/kestrel/*.cpp src/data/*.cpp src/player/*.cpp src/puzzle/*.cpp src/ingame/*.cpp
     src/meta/*.cpp src/app/*.cpp src/shell/*.cpp)
# The browser brings its own call stacks and its own fetch.
list(REMOVE_ITEM WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/core/StackTrace.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/services/CurlWorker.cpp)
# The parts of the desktop frontend that the browser runs as they are.
foreach(part SdlRenderer ShapeCache TextCache TintCache PanelCache SdlEventRouter SdlAudioDevice
             SdlWallClock)
    list(APPEND WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/sdl/${part}.cpp)
endforeach()

add_executable(findlet ${WEB_SOURCES} src/main_web.cpp src/GameModules.cpp)
target_include_directories(findlet PRIVATE src ${CMAKE_SOURCE_DIR}/cmake/web-include
    ${FINDLET_WEB_DEPS}/include
    ${FINDLET_WEB_DEPS}/include/SDL2 ${FINDLET_WEB_DEPS}/include/freetype2
    ${FINDLET_WEB_DEPS}/include/harfbuzz)
target_compile_definitions(findlet PRIVATE FMT_HEADER_ONLY FINDLET_VERSION="${PROJECT_VERSION}")
# Optimised for size: the download is what a phone on a slow network waits for.
target_compile_options(findlet PRIVATE -fexceptions -Os)
target_precompile_headers(findlet PRIVATE ${FINDLET_PRECOMPILED})
foreach(lib ${FINDLET_WEB_LIBRARIES})
    target_link_libraries(findlet PRIVATE ${FINDLET_WEB_DEPS}/lib/lib${lib}.a)
endforeach()
set(WEB_BRIDGE ${CMAKE_SOURCE_DIR}/src/platform/web/BrowserBridge.js)
target_link_options(findlet PRIVATE -fexceptions -Os -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432 -sMAXIMUM_MEMORY=268435456 -sMAX_WEBGL_VERSION=2
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,ccall
    -sFORCE_FILESYSTEM=1 -lidbfs.js --js-library ${WEB_BRIDGE})
set_target_properties(findlet PROPERTIES SUFFIX ".js" LINK_DEPENDS ${WEB_BRIDGE})
