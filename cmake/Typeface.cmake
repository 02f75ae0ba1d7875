# The game's typeface: the glyphs its texts use, cut at build time from the system's Noto
# Sans CJK JP (tools/make_font.py) into bin/fonts, where the desktop program looks for its
# fonts. Without fontTools or the source font nothing is made and the game draws with the
# system's font, which looks the same but costs more to open.
set(ODDWORD_FONT_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)

set(_font_python "")
foreach(candidate /usr/bin/python3 python3)
  execute_process(COMMAND ${candidate} -c "import fontTools" RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
  if(_rc EQUAL 0)
    set(_font_python ${candidate})
    break()
  endif()
endforeach()
find_program(ODDWORD_FC_MATCH fc-match)

function(_oddword_source_font style out_file out_index)
  set(${out_file} "" PARENT_SCOPE)
  if(NOT ODDWORD_FC_MATCH)
    return()
  endif()
  execute_process(COMMAND ${ODDWORD_FC_MATCH} -f "%{family}|%{file}|%{index}" "Noto Sans CJK JP:style=${style}"
                  OUTPUT_VARIABLE _match RESULT_VARIABLE _rc ERROR_QUIET)
  string(REPLACE "|" ";" _fields "${_match}")
  list(LENGTH _fields _n)
  if(NOT _rc EQUAL 0 OR NOT _n EQUAL 3)
    return()
  endif()
  list(GET _fields 0 _family)
  list(GET _fields 1 _file)
  list(GET _fields 2 _index)
  # fc-match answers with some other font when the wanted one is missing.
  if(NOT _family MATCHES "Noto Sans CJK JP")
    return()
  endif()
  set(${out_file} ${_file} PARENT_SCOPE)
  set(${out_index} ${_index} PARENT_SCOPE)
endfunction()

_oddword_source_font(Regular _regular_file _regular_index)
_oddword_source_font(Bold _bold_file _bold_index)

if(_font_python AND _regular_file AND _bold_file)
  # Every text the game shows: its code's captions and dialogs, the word bank, the style
  # sheet, the help and privacy pages it shows in the window, and the house-ad record its
  # service hands out.
  file(GLOB_RECURSE _font_texts CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
       ${CMAKE_SOURCE_DIR}/assets/MasterData/* ${CMAKE_SOURCE_DIR}/assets/style/*
       ${CMAKE_SOURCE_DIR}/data/pages/* ${CMAKE_SOURCE_DIR}/tools/houseads-server/sample/records/*)
  set(_script ${CMAKE_SOURCE_DIR}/tools/make_font.py)
  set(_chars ${CMAKE_BINARY_DIR}/typeface/chars.txt)
  # The character set is rewritten only when it changes, so a source edit that brings no
  # new character does not cut the fonts again.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/typeface/chars.stamp
                     BYPRODUCTS ${_chars}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/typeface
                     COMMAND ${_font_python} ${_script} chars ${_chars} ${_font_texts}
                     COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/typeface/chars.stamp
                     DEPENDS ${_font_texts} ${_script}
                     COMMENT "Collecting the characters of the game's texts" VERBATIM)
  set(_fonts "")
  foreach(style Regular Bold)
    string(TOLOWER ${style} _lower)
    set(_out ${ODDWORD_FONT_DIR}/OddwordSans-${style}.otf)
    add_custom_command(OUTPUT ${_out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${ODDWORD_FONT_DIR}
                       COMMAND ${_font_python} ${_script} cut ${_${_lower}_file} ${_${_lower}_index} ${style} ${_chars} ${_out}
                       DEPENDS ${CMAKE_BINARY_DIR}/typeface/chars.stamp ${_chars} ${_script}
                       COMMENT "Cutting the game's typeface (${style})" VERBATIM)
    list(APPEND _fonts ${_out})
  endforeach()
  add_custom_target(oddword_typeface ALL DEPENDS ${_fonts})
  # For the check of the cut (tests/): the Python that cuts and the font each style comes from.
  set(ODDWORD_FONT_PYTHON ${_font_python})
  set(ODDWORD_FONT_SOURCE_Regular ${_regular_file} ${_regular_index})
  set(ODDWORD_FONT_SOURCE_Bold ${_bold_file} ${_bold_index})
else()
  message(STATUS "Game typeface not made (needs fontTools and Noto Sans CJK JP): the system's font is used")
endif()
