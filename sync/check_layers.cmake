# Keeps the library's layers honest, as a test over the sources (the build checks what each
# object really includes: see layers.cmake). Fails when
# - a file under sync/ includes "sync/<folder>/..." of a folder its own folder may not include,
# - library code (anything but *_test.cpp and test support headers) includes "testing/...",
# - a .cpp or .h file under sync/ is not listed in any layer target, or is listed in the target
#   of another folder, or twice.
# Usage: cmake -DSOURCE_DIR=<repository root> -DLISTED=<file of "layer path" lines> -P check_layers.cmake

# The table of layers and of the folders each may include.
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

if(NOT SOURCE_DIR OR NOT LISTED)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DLISTED=... -P check_layers.cmake")
endif()

set(problems)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/sync/*.cpp ${SOURCE_DIR}/sync/*.h)
list(SORT files)

# Includes.
foreach(path ${files})
  if(NOT path MATCHES "^sync/([^/]+)/")
    list(APPEND problems "${path}: a file directly in sync/ belongs to no layer (it goes into a layer's folder)")
    continue()
  endif()
  set(folder ${CMAKE_MATCH_1})
  if(NOT DEFINED allowed_${folder})
    list(APPEND problems "${path}: sync/${folder}/ is not a layer folder (the table in layers.cmake names every one)")
    continue()
  endif()
  kurno_sync_test_file(${path} test)
  file(STRINGS ${SOURCE_DIR}/${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    if(line MATCHES "\"sync/([^/\"]+)/")
      set(target_folder ${CMAKE_MATCH_1})
      list(FIND allowed_${folder} ${target_folder} found)
      if(found EQUAL -1)
        list(APPEND problems "${path}: sync/${folder}/ may not include sync/${target_folder}/ (${line})")
      endif()
    elseif(line MATCHES "\"testing/" AND NOT test)
      list(APPEND problems "${path}: library code may not include the test support (${line})")
    endif()
  endforeach()
endforeach()

# Listing.
file(STRINGS ${LISTED} entries)
set(listed_paths)
foreach(entry ${entries})
  string(REPLACE " " ";" parts "${entry}")
  list(GET parts 0 layer)
  list(GET parts 1 path)
  list(FIND listed_paths ${path} seen)
  if(NOT seen EQUAL -1)
    list(APPEND problems "${path}: listed twice")
  endif()
  list(APPEND listed_paths ${path})
  if(NOT EXISTS ${SOURCE_DIR}/${path})
    list(APPEND problems "${path}: listed in the ${layer} layer but does not exist")
  elseif(path MATCHES "^sync/([^/]+)/" AND DEFINED layer_of_${CMAKE_MATCH_1})
    if(NOT layer_of_${CMAKE_MATCH_1} STREQUAL layer)
      list(APPEND problems "${path}: listed in the ${layer} layer, but its folder belongs to the ${layer_of_${CMAKE_MATCH_1}} layer")
    endif()
  endif()
endforeach()
foreach(path ${files})
  list(FIND listed_paths ${path} found)
  if(found EQUAL -1)
    list(APPEND problems "${path}: not listed in any layer target (its folder's CMakeLists.txt names it)")
  endif()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "${count} layer problem(s):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "layers hold: ${count} files under sync/, each listed once and including only what its layer may")
