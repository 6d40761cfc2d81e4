# Installing the shared libraries: one CMake package "kurno" with one component per library
# (kurno::kurnosync, kurno::dogear, kurno::kurno_qt6_ui), a pkg-config file per library, and the
# public headers under include/kurno/ with the same paths as in the tree ("dogear/dogear.h"), so a
# host includes them the same way whether it builds beside the sources or against an installation.
#
# One package with components rather than three packages: the libraries share one version and one
# release, and a host names the pieces it loads (find_package(kurno 0.1 REQUIRED COMPONENTS dogear)).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KURNO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kurno)
set(KURNO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/kurno)
set(KURNO_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# kurno_package_library(TARGET lib PKG_NAME name DESCRIPTION text
#                       [PUBLIC_HEADERS files...]          # in the source tree
#                       [GENERATED_HEADERS files...]       # in the build tree
#                       [GENERATED_BASE_DIR dir])          # where their include paths start (default: the build tree's root)
# Gives the library its version and SOVERSION (libX.so -> libX.so.0 -> libX.so.0.1.0, in the build
# and the install tree), installs it with its headers, its CMake targets and its pkg-config file.
function(kurno_package_library)
  cmake_parse_arguments(ARG "" "TARGET;PKG_NAME;DESCRIPTION;GENERATED_BASE_DIR"
    "PUBLIC_HEADERS;GENERATED_HEADERS" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_PKG_NAME OR NOT ARG_DESCRIPTION)
    message(FATAL_ERROR "kurno_package_library needs TARGET, PKG_NAME and DESCRIPTION")
  endif()
  if(NOT ARG_GENERATED_BASE_DIR)
    set(ARG_GENERATED_BASE_DIR ${PROJECT_BINARY_DIR})
  endif()
  set(target ${ARG_TARGET})

  # $ORIGIN: libkurnosync finds libdogear beside it wherever the set is installed, and a linker
  # resolving a host against libkurnosync finds it there too.
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
  add_library(kurno::${target} ALIAS ${target})

  # The tree's own include directories hold for the build tree only; installed, the headers are in one place.
  get_target_property(include_dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(interface_dirs)
  foreach(dir IN LISTS include_dirs)
    if(dir MATCHES "^\\$<" OR NOT dir)
      list(APPEND interface_dirs "${dir}")
    else()
      list(APPEND interface_dirs "$<BUILD_INTERFACE:${dir}>")
    endif()
  endforeach()
  if(ARG_PUBLIC_HEADERS)
    # In the build tree too a host sees the public headers only, not the library's own.
    set(public_tree ${PROJECT_BINARY_DIR}/public_headers/${target})
    _kurno_link_public_headers(${public_tree} ${ARG_PUBLIC_HEADERS})
    list(APPEND interface_dirs "$<BUILD_INTERFACE:${public_tree}>")
  endif()
  if(ARG_GENERATED_HEADERS)
    list(APPEND interface_dirs "$<BUILD_INTERFACE:${ARG_GENERATED_BASE_DIR}>")
  endif()
  list(APPEND interface_dirs "$<INSTALL_INTERFACE:${KURNO_INSTALL_INCLUDEDIR}>")
  list(REMOVE_DUPLICATES interface_dirs)
  list(REMOVE_ITEM interface_dirs "include_dirs-NOTFOUND")
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${interface_dirs}")

  install(TARGETS ${target} EXPORT kurno-${target}-targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT kurno-${target}-targets NAMESPACE kurno::
    DESTINATION ${KURNO_INSTALL_CMAKEDIR} FILE kurno-${target}-targets.cmake)

  _kurno_install_headers(${PROJECT_SOURCE_DIR} ${ARG_PUBLIC_HEADERS})
  _kurno_install_headers(${ARG_GENERATED_BASE_DIR} ${ARG_GENERATED_HEADERS})

  # Relative to the .pc file itself, so a staged or moved installation still answers right.
  file(RELATIVE_PATH pc_to_prefix "/root/${KURNO_INSTALL_PKGCONFIGDIR}" "/root")
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(pc_file ${PROJECT_BINARY_DIR}/pkgconfig/${ARG_PKG_NAME}.pc)
  file(GENERATE OUTPUT ${pc_file} CONTENT "prefix=\${pcfiledir}/${pc_to_prefix}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${KURNO_INSTALL_INCLUDEDIR}

Name: ${ARG_PKG_NAME}
Description: ${ARG_DESCRIPTION}
Version: ${PROJECT_VERSION}
Libs: -L\${libdir} -l$<TARGET_FILE_BASE_NAME:${target}>
Cflags: -I\${includedir}
")
  install(FILES ${pc_file} DESTINATION ${KURNO_INSTALL_PKGCONFIGDIR})

  set_property(GLOBAL APPEND PROPERTY KURNO_PACKAGED_COMPONENTS ${target})
endfunction()

# Links the public headers into tree with their paths below the tree's root (dogear/dogear.h).
function(_kurno_link_public_headers tree)
  file(REMOVE_RECURSE ${tree})
  foreach(header IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH relative_dir)
    file(MAKE_DIRECTORY ${tree}/${relative_dir})
    file(CREATE_LINK ${header} ${tree}/${relative} SYMBOLIC)
  endforeach()
endfunction()

# Each header keeps its path below base (sync/capi/x.h -> include/kurno/sync/capi/x.h).
function(_kurno_install_headers base)
  foreach(header IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(IS_PREFIX base "${header}" NORMALIZE inside)
    if(NOT inside)
      message(FATAL_ERROR "Public header ${header} lies outside ${base}")
    endif()
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${base} OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH relative_dir)
    install(FILES ${header} DESTINATION ${KURNO_INSTALL_INCLUDEDIR}/${relative_dir})
  endforeach()
endfunction()

# The package's entry point; called once, after every library has been declared.
function(kurno_package_config)
  get_property(components GLOBAL PROPERTY KURNO_PACKAGED_COMPONENTS)
  set(KURNO_PACKAGE_COMPONENTS ${components})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kurnoConfig.cmake.in
    ${PROJECT_BINARY_DIR}/kurnoConfig.cmake INSTALL_DESTINATION ${KURNO_INSTALL_CMAKEDIR})
  # 0.x: every release within one major version keeps the SOVERSION and so the ABI.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/kurnoConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/kurnoConfig.cmake ${PROJECT_BINARY_DIR}/kurnoConfigVersion.cmake
    DESTINATION ${KURNO_INSTALL_CMAKEDIR})
endfunction()
