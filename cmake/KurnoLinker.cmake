# The linker of every target (KURNO_LINKER). Left empty, a build links with LLVM's lld where it
# is installed and the compiler takes it: an edit relinks several test programs, and lld links
# each in a fraction of the GNU linker's time. Links only: the objects and what the libraries
# export stay the same whichever linker runs.
set(kurno_linker "")
if(KURNO_LINKER STREQUAL "")
  find_program(KURNO_LLD_PROGRAM ld.lld)
  if(KURNO_LLD_PROGRAM)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld KURNO_COMPILER_TAKES_LLD)
    if(KURNO_COMPILER_TAKES_LLD)
      set(kurno_linker lld)
    endif()
  endif()
elseif(NOT KURNO_LINKER STREQUAL "toolchain")
  set(kurno_linker "${KURNO_LINKER}")
endif()

if(kurno_linker)
  add_link_options(-fuse-ld=${kurno_linker})
  message(STATUS "Linker: ${kurno_linker}")
else()
  message(STATUS "Linker: the toolchain's own")
endif()
