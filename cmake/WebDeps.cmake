# Browser build: the libraries scripts/build-web compiled with emscripten into
# BRIMHAUL_WEB_DEPS, under the same target names the desktop build gets from
# pkg-config and CMake packages, so the rest of the build does not know the difference.
if(NOT BRIMHAUL_WEB_DEPS OR NOT EXISTS ${BRIMHAUL_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "BRIMHAUL_WEB_DEPS must name the folder scripts/build-web fills (lib/libSDL2.a is missing)")
endif()
set(web ${BRIMHAUL_WEB_DEPS})

function(brim_web_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS;LINK")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${arg_INCLUDES})
  endif()
  if(arg_LIBS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${arg_LIBS})
  endif()
  if(arg_LINK)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${arg_LINK})
  endif()
endfunction()

brim_web_target(PkgConfig::SDL2 INCLUDES ${web}/include/SDL2 LIBS ${web}/lib/libSDL2.a)
brim_web_target(PkgConfig::BULLET INCLUDES ${web}/include/bullet
  LIBS ${web}/lib/libBulletDynamics.a ${web}/lib/libBulletCollision.a ${web}/lib/libLinearMath.a)
brim_web_target(PkgConfig::FREETYPE INCLUDES ${web}/include/freetype2 LIBS ${web}/lib/libfreetype.a)
brim_web_target(PkgConfig::STB INCLUDES ${web}/include/stb ${web}/include LIBS ${web}/lib/libstb.a)
# WebGL 2 is GL ES 3.0; OpenAL comes with emscripten, on Web Audio.
brim_web_target(PkgConfig::GLESV2 LINK "SHELL:-sMIN_WEBGL_VERSION=2" "SHELL:-sMAX_WEBGL_VERSION=2" "SHELL:-sFULL_ES3=1")
brim_web_target(PkgConfig::OPENAL LINK -lopenal)
brim_web_target(SQLite::SQLite3 INCLUDES ${web}/include LIBS ${web}/lib/libsqlite3.a)
brim_web_target(CLI11::CLI11 INCLUDES ${web}/include)
brim_web_target(nlohmann_json::nlohmann_json INCLUDES ${web}/include)
