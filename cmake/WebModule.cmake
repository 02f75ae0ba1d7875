# The house ad's web requests, libcurl's client, as a module of its own that the program
# opens a moment after its first request (src/platform/common/WebModule.h): linked into the
# program, libcurl and its TLS stack (libcrypto, GnuTLS, p11-kit, ...) would load before
# main. The module sits beside the program in the build tree and beside the sound module
# once installed; without it the game shows no house ad.
#
# The client itself is a static library of position-independent code: the module is it and
# its entry point; the tests link it directly, to set its limits and watch its workers.
add_library(oddword_curl_web STATIC src/platform/common/CurlWebClient.cpp)
set_target_properties(oddword_curl_web PROPERTIES POSITION_INDEPENDENT_CODE ON
                      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
oddword_list_sources(src/platform/common/CurlWebClient.cpp)
# The headers of the service interfaces and of the shared platform pieces (with the engine's
# that they name), without linking any of them: what the module needs of them is in the
# headers, but for WebRequests.cpp, which it builds itself.
target_include_directories(oddword_curl_web PUBLIC $<TARGET_PROPERTY:oddword_engine,INTERFACE_INCLUDE_DIRECTORIES>
                           $<TARGET_PROPERTY:oddword_services,INTERFACE_INCLUDE_DIRECTORIES>
                           $<TARGET_PROPERTY:oddword_platform_common,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(oddword_curl_web PUBLIC Qt6::Gui PRIVATE oddword_services CURL::libcurl)

set(ODDWORD_WEB_MODULE_NAME oddword-curl-web)
add_library(oddword_web_module MODULE src/platform/common/CurlWebClient.cpp src/services/WebRequests.cpp)
oddword_game_module(oddword_web_module ${ODDWORD_WEB_MODULE_NAME})
target_compile_definitions(oddword_web_module PRIVATE ODDWORD_WEB_MODULE_BUILD)
target_include_directories(oddword_web_module PRIVATE $<TARGET_PROPERTY:oddword_curl_web,INTERFACE_INCLUDE_DIRECTORIES>)
# Qt's core and gui (the pictures are decoded on the workers) and libcurl.
target_link_libraries(oddword_web_module PRIVATE Qt6::Gui CURL::libcurl)
set_property(SOURCE src/platform/common/WebModule.cpp TARGET_DIRECTORY oddword_platform_common APPEND PROPERTY COMPILE_DEFINITIONS
             ODDWORD_WEB_MODULE="${ODDWORD_WEB_MODULE_NAME}.so")
