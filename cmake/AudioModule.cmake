# The sound output, ALSA with a small mixer of its own and libvorbisfile for the music, as a
# module of its own that
# the program opens with QLibrary the first time it wants a sound
# (src/platform/common/AudioModule.h): linked into the program, its libraries would load
# before main. The module sits beside the program in the build tree and in
# <libdir>/oddword/modules once installed; without it the game plays silently.
#
# Its libraries are these two pkg-config modules and nothing else; their Debian development
# packages are scripts/packages.sh's audio_libraries, which the set-up and a cross-build read.
pkg_check_modules(ODDWORD_AUDIO_LIBS REQUIRED IMPORTED_TARGET alsa vorbisfile)

set(ODDWORD_AUDIO_MODULE_NAME oddword-alsa-audio)
# One folder deeper than lib/oddword: CPack has a package run ldconfig for a library directly
# in a folder of lib, which Debian's triggers now do and lintian warns of.
set(ODDWORD_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/oddword/modules)
# The module loader (src/platform/common/LateModule.cpp) finds that folder from the
# binary's.
file(RELATIVE_PATH _modules_from_bin ${CMAKE_INSTALL_PREFIX}/${ODDWORD_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ODDWORD_MODULE_DIR})
set_property(SOURCE src/platform/common/LateModule.cpp TARGET_DIRECTORY oddword_platform_common APPEND PROPERTY COMPILE_DEFINITIONS
             ODDWORD_MODULES_FROM_BIN="${_modules_from_bin}")

# What every module of the game's is: a shared object named OUTPUT_NAME.so beside the
# program, hidden but for its entry, every symbol resolved at link time (so that a missing
# one fails the build, not the player's first use; the sanitizers' run-time libraries are the
# exception), built before whatever runs the game, copied for the benchmarks' hosts, and
# installed in the modules folder.
function(oddword_game_module target output_name)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output_name} PREFIX "" SUFFIX .so
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  if(NOT ODDWORD_SANITIZE AND NOT ODDWORD_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  add_dependencies(oddword_platform_common ${target})
  if(ODDWORD_BENCH)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bench
                       COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${CMAKE_BINARY_DIR}/bench/
                       VERBATIM)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${ODDWORD_MODULE_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

set(_alsa_sources AlsaAudio.cpp AlsaDevice.h AlsaDevice.cpp AlsaMixer.h AlsaMixer.cpp VorbisStream.h VorbisStream.cpp)
list(TRANSFORM _alsa_sources PREPEND src/platform/common/)
add_library(oddword_alsa_audio MODULE ${_alsa_sources} src/platform/common/AudioModule.h src/services/Audio.h)
oddword_game_module(oddword_alsa_audio ${ODDWORD_AUDIO_MODULE_NAME})
oddword_list_sources(${_alsa_sources})
# The headers of the shared platform pieces and of the service interfaces, without linking either.
target_include_directories(oddword_alsa_audio PRIVATE $<TARGET_PROPERTY:oddword_services,INTERFACE_INCLUDE_DIRECTORIES>
                           $<TARGET_PROPERTY:oddword_platform_common,INTERFACE_INCLUDE_DIRECTORIES>)
# Only Qt's core, libasound and libvorbisfile: everything else it uses of the game's audio
# interface is in the header.
target_link_libraries(oddword_alsa_audio PRIVATE Qt6::Core PkgConfig::ODDWORD_AUDIO_LIBS)
set_property(SOURCE src/platform/common/AudioModule.cpp TARGET_DIRECTORY oddword_platform_common APPEND PROPERTY COMPILE_DEFINITIONS
             ODDWORD_AUDIO_MODULE="${ODDWORD_AUDIO_MODULE_NAME}.so")
