# The house ad's web requests run in a program of their own, oddword-fetch: plain C++ over
# libcurl, no Qt, started by the game as a child process per request
# (src/platform/common/FetchProcessClient.h). Linked into the game, or opened by it as a
# module, libcurl and its TLS stack (libcrypto, GnuTLS, p11-kit, ...) would stay mapped until
# the game ends; in the child they are gone when the request is. The program sits beside the
# game in the build tree and in <libdir>/oddword once installed (a program the game runs, not
# one for the players' PATH); without it the game shows no house ad.
set(ODDWORD_FETCH_PROGRAM_NAME oddword-fetch)
set(ODDWORD_FETCH_DIR ${CMAKE_INSTALL_LIBDIR}/oddword)
add_executable(oddword_fetch src/platform/common/FetchProgram.cpp)
oddword_list_sources(src/platform/common/FetchProgram.cpp)
set_target_properties(oddword_fetch PROPERTIES OUTPUT_NAME ${ODDWORD_FETCH_PROGRAM_NAME})
target_link_libraries(oddword_fetch PRIVATE CURL::libcurl)
target_link_options(oddword_fetch PRIVATE -Wl,-z,relro -Wl,-z,now)
# Built before whatever runs the game.
add_dependencies(oddword_platform_common oddword_fetch)
if(ODDWORD_BENCH)
  add_custom_command(TARGET oddword_fetch POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bench
                     COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:oddword_fetch> ${CMAKE_BINARY_DIR}/bench/
                     VERBATIM)
endif()
install(TARGETS oddword_fetch RUNTIME DESTINATION ${ODDWORD_FETCH_DIR})

# The game finds the program's installed folder from its binary's.
file(RELATIVE_PATH _fetch_from_bin ${CMAKE_INSTALL_PREFIX}/${ODDWORD_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ODDWORD_FETCH_DIR})
set_property(SOURCE src/platform/common/LateWebRequests.cpp TARGET_DIRECTORY oddword_platform_common APPEND PROPERTY COMPILE_DEFINITIONS
             ODDWORD_FETCH_PROGRAM="${ODDWORD_FETCH_PROGRAM_NAME}" ODDWORD_FETCH_FROM_BIN="${_fetch_from_bin}")
