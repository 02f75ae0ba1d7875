# Installing the game as a desktop program, and the Debian package made from that install.
#
#   cmake --install build [--prefix DIR]      the game, its shipped files, menu entry, icon
#   (cd build && cpack -G DEB)                 oddword_<version>_<arch>.deb
#
# The game looks for its shipped files (fonts, pages) beside its binary in the build tree and
# in <datadir>/oddword relative to it once installed (src/platform/common/ShippedFiles.cpp), so the
# build tree mirrors that layout under bin/. Its sound module likewise (cmake/AudioModule.cmake).
include(GNUInstallDirs)

set(ODDWORD_APP_ID "example.oddword.game" CACHE STRING "Desktop application id (menu entry, icon and AppStream names)")
set(ODDWORD_DEVELOPER "Oddword developers" CACHE STRING "Developer named in the AppStream metadata")
set(ODDWORD_MAINTAINER "Oddword developers <maintainers@oddword.example>" CACHE STRING "Maintainer of the Debian package")
set(ODDWORD_HOMEPAGE "https://oddword.example/" CACHE STRING "Home page of the game")
set(ODDWORD_SCREENSHOT_BASE "https://oddword.example/screenshots/" CACHE STRING "Web folder of the screenshots named in the AppStream metadata")
set(ODDWORD_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence expression of the game itself (its font is OFL-1.1)")
set(ODDWORD_RELEASE_DATE "2026-12-24" CACHE STRING "Date of this release (AppStream and package changelog)")

# Debian keeps games in /usr/games (on every user's PATH); bin suits a home-folder install.
set(ODDWORD_INSTALL_BINDIR games CACHE STRING "Folder under the prefix for the game's binary")
set(_share ${CMAKE_INSTALL_DATADIR}/oddword)
set(_data ${CMAKE_SOURCE_DIR}/data)
set(_gen ${CMAKE_BINARY_DIR}/install-data)
file(MAKE_DIRECTORY ${_gen})

# What the program itself needs to know about the layout.
file(RELATIVE_PATH _share_from_bin ${CMAKE_INSTALL_PREFIX}/${ODDWORD_INSTALL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/oddword)
set_property(SOURCE src/platform/common/ShippedFiles.cpp TARGET_DIRECTORY oddword_platform_common APPEND PROPERTY COMPILE_DEFINITIONS ODDWORD_SHARE_FROM_BIN="${_share_from_bin}")
set_property(SOURCE src/platform/desktop/main.cpp TARGET_DIRECTORY oddword APPEND PROPERTY COMPILE_DEFINITIONS ODDWORD_VERSION="${PROJECT_VERSION}" ODDWORD_APP_ID="${ODDWORD_APP_ID}")

# The help page and the privacy policy, beside the binary (copied again when they change).
set(ODDWORD_PAGES help.html privacy.html)
foreach(page IN LISTS ODDWORD_PAGES)
  configure_file(${_data}/pages/${page} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/pages/${page} COPYONLY)
endforeach()

# The icon: our SVG, and PNGs of the usual sizes drawn from it (rsvg-convert). The PNGs are
# also built into the program for its window icon.
set(ODDWORD_ICON_SIZES 16 24 32 48 64 128 256 512)
find_program(ODDWORD_RSVG rsvg-convert)
set(_icon_pngs "")
if(ODDWORD_RSVG)
  foreach(size IN LISTS ODDWORD_ICON_SIZES)
    set(_png ${_gen}/icons/${size}.png)
    add_custom_command(OUTPUT ${_png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${_gen}/icons
                       COMMAND ${ODDWORD_RSVG} -w ${size} -h ${size} ${_data}/icons/oddword.svg -o ${_png}
                       DEPENDS ${_data}/icons/oddword.svg
                       COMMENT "Drawing the ${size}px icon" VERBATIM)
    list(APPEND _icon_pngs ${_png})
  endforeach()
  qt_add_resources(oddword oddword_icon PREFIX /icons BASE ${_gen}/icons FILES ${_icon_pngs})
else()
  message(STATUS "rsvg-convert not found: no PNG icons (the program shows no window icon of its own)")
endif()

# Made or copied at configure time: menu entry, AppStream metadata, manual page, changelog, copyright.
# The menu entry names the binary by its full path (root's PATH, for one, has no games
# folder), which only the install knows: the prefix of a package differs from the one
# configured. So the entry is made in two steps, the second one when installing.
set(ODDWORD_EXEC "@ODDWORD_EXEC@")
configure_file(${_data}/desktop/oddword.desktop.in ${_gen}/${ODDWORD_APP_ID}.desktop.in @ONLY)
configure_file(${_data}/desktop/oddword.metainfo.xml.in ${_gen}/${ODDWORD_APP_ID}.metainfo.xml @ONLY)
configure_file(${_data}/desktop/oddword.6 ${_gen}/oddword.6 @ONLY)
configure_file(${_data}/desktop/copyright.in ${_gen}/copyright @ONLY)
# The font's licence text comes with the system's Noto CJK package that the typeface is cut from.
set(_font_copyright /usr/share/doc/fonts-noto-cjk/copyright)
if(EXISTS ${_font_copyright})
  file(READ ${_font_copyright} _noto)
  # The stand-alone licence paragraph (the Files paragraphs name it on a line of their own too).
  string(FIND "${_noto}" "\n\nLicense: SIL-1.1\n" _at)
  if(_at GREATER -1)
    math(EXPR _at "${_at} + 2")
    string(SUBSTRING "${_noto}" ${_at} -1 _licence)
    string(FIND "${_licence}" "\n\n" _end)
    string(SUBSTRING "${_licence}" 0 ${_end} _licence)
    string(REPLACE "License: SIL-1.1" "License: OFL-1.1" _licence "${_licence}")
    file(APPEND ${_gen}/copyright "\n${_licence}\n")
  endif()
endif()
find_program(ODDWORD_GZIP gzip)
if(ODDWORD_GZIP)
  string(TIMESTAMP _now "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${_gen}/changelog
       "oddword (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
       "  * Release ${PROJECT_VERSION}.\n\n"
       " -- ${ODDWORD_MAINTAINER}  ${_now}\n")
  foreach(f changelog oddword.6)
    execute_process(COMMAND ${ODDWORD_GZIP} -n -9 -f -k ${_gen}/${f})
  endforeach()
endif()

# Playing needs the typeface and the icon built with the game.
if(TARGET oddword_typeface)
  add_dependencies(oddword oddword_typeface)
endif()
# Debian's hardening: read-only relocations, bound at start.
target_link_options(oddword PRIVATE -Wl,-z,relro -Wl,-z,now)

install(TARGETS oddword RUNTIME DESTINATION ${ODDWORD_INSTALL_BINDIR})
if(TARGET oddword_typeface)
  install(FILES ${ODDWORD_FONT_DIR}/OddwordSans-Regular.otf ${ODDWORD_FONT_DIR}/OddwordSans-Bold.otf DESTINATION ${_share}/fonts)
endif()
list(TRANSFORM ODDWORD_PAGES PREPEND ${_data}/pages/ OUTPUT_VARIABLE _page_files)
install(FILES ${_page_files} DESTINATION ${_share}/pages)
install(CODE "set(ODDWORD_EXEC \"\${CMAKE_INSTALL_PREFIX}/${ODDWORD_INSTALL_BINDIR}/oddword\")
  configure_file(\"${_gen}/${ODDWORD_APP_ID}.desktop.in\" \"${_gen}/installed/${ODDWORD_APP_ID}.desktop\" @ONLY)")
install(FILES ${_gen}/installed/${ODDWORD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_gen}/${ODDWORD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_data}/icons/oddword.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ODDWORD_APP_ID}.svg)
foreach(size IN LISTS ODDWORD_ICON_SIZES)
  if(ODDWORD_RSVG)
    install(FILES ${_gen}/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${ODDWORD_APP_ID}.png)
  endif()
endforeach()
install(FILES ${_gen}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(ODDWORD_GZIP)
  install(FILES ${_gen}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${_gen}/oddword.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The Debian package.
set(CPACK_PACKAGE_NAME oddword)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ODDWORD_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${ODDWORD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pass-and-play party word game")
set(CPACK_PACKAGE_DESCRIPTION "Three to thirty players share one computer. Most get the same word, a few
wolves a slightly different one, and nobody is told which side they are on:
talk about your word without saying it, then point at the wolves together.
The interface is in Japanese.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY oddword)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ODDWORD_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ODDWORD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found by shlibdeps from the linked libraries (the audio module's too); this the program
# loads at run time: Qt's window-system plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Without Qt's Wayland platform a Wayland session runs the game through XWayland: scaled
# as a bitmap at fractional scales, hence blurry.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
