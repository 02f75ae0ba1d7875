# The folders of src/ are the layers of the program, each one static library, in one order
# from the engine up (ODDWORD_FOLDERS, set before this is included; ODDWORD_FOLDER_LIBS are
# what every folder links, ODDWORD_PCH_TARGET the folder whose precompiled header all reuse). A folder's
# CMakeLists.txt lists its sources and the folders below it that it uses:
#
#   oddword_folder(USES engine platform
#                  SOURCES Thing.h Thing.cpp ...)
#
# A folder sees the headers of the folders it uses (and of what those use) and no others:
# each folder's headers are offered in a directory of links of their own, and only the
# folders it links supply theirs, and each header is compiled alone with just those. So an
# include that runs upward does not build, whatever its kind and whoever includes it. Sources are named, never globbed; the check at the end says which file is
# missing from which list.

set(ODDWORD_SRC ${CMAKE_SOURCE_DIR}/src)
set(ODDWORD_HEADER_LINKS ${CMAKE_BINARY_DIR}/folder-headers)
set_property(GLOBAL PROPERTY ODDWORD_LISTED_SOURCES "")

# The library of folder `folder` (a path under src/, e.g. screens/ui).
function(oddword_folder_target folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} oddword_${name} PARENT_SCOPE)
endfunction()

# Marks files of the current folder as listed that belong to a target made by hand there
# (a program, a module loaded at run time).
function(oddword_list_sources)
  foreach(source IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY ODDWORD_LISTED_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
endfunction()

# Defines the library of the current folder. USES: folders below this one whose headers it
# includes. LIBS: libraries from outside (Qt modules and the like), linked publicly.
# PRIVATE_LIBS: the same, for its own sources only.
function(oddword_folder)
  cmake_parse_arguments(F "" "" "USES;SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  file(RELATIVE_PATH folder ${ODDWORD_SRC} ${CMAKE_CURRENT_SOURCE_DIR})
  oddword_folder_target("${folder}" target)

  list(FIND ODDWORD_FOLDERS "${folder}" rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "src/${folder} is not in ODDWORD_FOLDERS (the top CMakeLists.txt): add it there, "
                        "at its place in the order of the layers")
  endif()
  list(SUBLIST ODDWORD_FOLDERS 0 ${rank} below)
  foreach(used IN LISTS F_USES)
    if(NOT used IN_LIST below)
      string(JOIN " " below_text ${below})
      message(FATAL_ERROR "src/${folder} uses ${used}, which is not below it: a folder uses only folders "
                          "earlier in ODDWORD_FOLDERS (here: ${below_text})")
    endif()
  endforeach()

  set(headers "")
  set(absolute "")
  foreach(source IN LISTS F_SOURCES)
    if(source MATCHES "/")
      message(FATAL_ERROR "src/${folder}/CMakeLists.txt lists ${source}: a folder lists only its own files; "
                          "list it in the CMakeLists.txt of the folder that holds it")
    endif()
    list(APPEND absolute ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    if(source MATCHES "\\.h$")
      list(APPEND headers ${source})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ODDWORD_LISTED_SOURCES ${absolute})

  # The folder's headers as the others include them ("screens/ui/Button.h"), remade at
  # each configure so that a header dropped from the list disappears for the others too.
  set(links ${ODDWORD_HEADER_LINKS}/${target})
  file(REMOVE_RECURSE ${links})
  file(MAKE_DIRECTORY ${links}/${folder})
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${links}/${folder}/${header} SYMBOLIC)
  endforeach()

  add_library(${target} STATIC ${F_SOURCES})
  # A folder of headers alone still makes a library (its moc output, if any).
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  # The links are the folder's headers as the others see them: its public header set, whose
  # base is the others' include directory. Each header of the set is compiled on its own
  # with what this folder is allowed and no more (VERIFY_INTERFACE_HEADER_SETS, built with
  # the rest): so a header that no source of its folder includes cannot hide an include that
  # runs upward, or one that it needs and does not make. Moc runs on the headers by their
  # own paths (among the sources), not a second time through the links.
  set(header_links "")
  foreach(header IN LISTS headers)
    list(APPEND header_links ${links}/${folder}/${header})
  endforeach()
  set_source_files_properties(${header_links} PROPERTIES SKIP_AUTOMOC ON)
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${links} FILES ${header_links})
  set_target_properties(${target} PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
  set_property(GLOBAL APPEND PROPERTY ODDWORD_FOLDER_TARGETS ${target})
  foreach(used IN LISTS F_USES)
    oddword_folder_target("${used}" used_target)
    target_link_libraries(${target} PUBLIC ${used_target})
  endforeach()
  target_link_libraries(${target} PUBLIC ${ODDWORD_FOLDER_LIBS} ${F_LIBS} PRIVATE ${F_PRIVATE_LIBS})
  if(NOT target STREQUAL ODDWORD_PCH_TARGET)
    target_precompile_headers(${target} REUSE_FROM ${ODDWORD_PCH_TARGET})
  endif()
endfunction()

# The check that every folder's headers compile alone is part of every build (the
# verification targets themselves are left out of `all` by CMake).
function(oddword_verify_folder_headers)
  get_property(targets GLOBAL PROPERTY ODDWORD_FOLDER_TARGETS)
  add_custom_target(oddword_verify_headers ALL)
  foreach(target IN LISTS targets)
    add_dependencies(oddword_verify_headers ${target}_verify_interface_header_sets)
  endforeach()
endfunction()

# Every .cpp and .h directly in `dir` is among the files listed after it: for the folders
# beside src/ that build one program of many files (the tests, the driver).
function(oddword_check_listed dir)
  file(GLOB present CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(missing "")
  foreach(file IN LISTS present)
    get_filename_component(name ${file} NAME)
    if(NOT name IN_LIST ARGN)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
      string(APPEND missing "\n  ${relative}")
    endif()
  endforeach()
  if(missing)
    file(RELATIVE_PATH list_file ${CMAKE_SOURCE_DIR} ${dir}/CMakeLists.txt)
    message(FATAL_ERROR "Source files that ${list_file} does not list (add them there):${missing}")
  endif()
endfunction()

# Every source file under src/ is in its folder's list: a file that is not would silently
# not be built (or, a header, not be seen by the other folders).
function(oddword_check_folder_lists)
  file(GLOB_RECURSE present CONFIGURE_DEPENDS ${ODDWORD_SRC}/*.cpp ${ODDWORD_SRC}/*.h)
  get_property(listed GLOBAL PROPERTY ODDWORD_LISTED_SOURCES)
  set(missing "")
  foreach(file IN LISTS present)
    if(NOT file IN_LIST listed)
      file(RELATIVE_PATH relative ${ODDWORD_SRC} ${file})
      get_filename_component(dir ${relative} DIRECTORY)
      if(dir AND EXISTS ${ODDWORD_SRC}/${dir}/CMakeLists.txt)
        string(APPEND missing "\n  src/${relative}: add it to the SOURCES of src/${dir}/CMakeLists.txt")
      else()
        string(APPEND missing "\n  src/${relative}: its folder is not a layer; move it into one (git mv) and list it there")
      endif()
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "Source files that no folder lists:${missing}")
  endif()
endfunction()
