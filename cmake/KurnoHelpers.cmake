# Source lists come from the tree itself, so a file is named in exactly one place: its path.
# Tests are *_test.cpp (and *_test.c), programs are *_main.cpp (and *_main.c); everything else is library code.
function(kurno_collect_sources out_lib out_tests dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(lib)
  set(tests)
  foreach(f ${all})
    if(f MATCHES "_test\\.(cpp|c)$")
      list(APPEND tests ${f})
    elseif(NOT f MATCHES "_main\\.(cpp|c)$")
      list(APPEND lib ${f})
    endif()
  endforeach()
  set(${out_lib} ${lib} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

# Tests that use threads also run under ThreadSanitizer (a KURNO_TSAN build, `ctest -L threads`).
# A GoogleTest test joins them by its name: its suite or test name contains "Thread" or
# "Concurren" (SqlDriverTest.ReadsOfOtherThreadsSeeOnlyCommittedRows, SyncTriggerTest.
# TheListenerBelongsToItsThread). The suites after those run the reference sync server on its
# own threads beside the client under test; a new such suite adds its name here. Any other ctest
# test joins with the property LABELS threads.
set(KURNO_THREAD_TEST_FILTER "*Thread*:*Concurren*")
string(APPEND KURNO_THREAD_TEST_FILTER ":SyncServerTest.*:PlatformHttpClient*.*:ProfileApiClientTest.*")
string(APPEND KURNO_THREAD_TEST_FILTER ":*EntitySynchronizer*.*")
string(APPEND KURNO_THREAD_TEST_FILTER ":BookmarksSynchronizerTest.*:BookmarksTwoDevicesTest.*")
string(APPEND KURNO_THREAD_TEST_FILTER ":InternalEncryptionManagerImplTest.*:PasswordsEncryptionTest.*")
string(APPEND KURNO_THREAD_TEST_FILTER ":*SyncManager*.*")

# Whether SOURCES define a test the filter above selects: the ThreadSanitizer build compiles only
# those programs (target kurno_thread_test_programs). Each TEST, TEST_F, TEST_P or TYPED_TEST is
# matched as Suite.Name, without the prefix or parameter a TEST_P's full name adds, so the answer
# errs towards building a program, never towards leaving one out.
function(kurno_defines_thread_tests out)
  string(REPLACE ":" ";" patterns "${KURNO_THREAD_TEST_FILTER}")
  set(regexes)
  foreach(pattern ${patterns})
    string(REPLACE "." "\\." regex "${pattern}")
    string(REPLACE "*" ".*" regex "${regex}")
    list(APPEND regexes "^${regex}$")
  endforeach()
  set(test_macro "(TEST|TEST_F|TEST_P|TYPED_TEST)\\([ \t\r\n]*[A-Za-z0-9_]+[ \t\r\n]*,[ \t\r\n]*[A-Za-z0-9_]+")
  foreach(source ${ARGN})
    file(READ ${source} text)
    string(REGEX MATCHALL "${test_macro}" tests "${text}")
    foreach(test ${tests})
      string(REGEX REPLACE "^[A-Z_]+\\([ \t\r\n]*([A-Za-z0-9_]+)[ \t\r\n]*,[ \t\r\n]*([A-Za-z0-9_]+)$" "\\1.\\2"
        full_name "${test}")
      foreach(regex ${regexes})
        if(full_name MATCHES "${regex}")
          set(${out} TRUE PARENT_SCOPE)
          return()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# One GoogleTest program per folder tree; each test is discovered by ctest when it runs.
function(kurno_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The programs with threaded tests, for a build that runs nothing else (the ThreadSanitizer stage).
  if(NOT TARGET kurno_thread_test_programs)
    add_custom_target(kurno_thread_test_programs)
  endif()
  kurno_defines_thread_tests(threaded ${ARG_SOURCES})
  if(threaded)
    add_dependencies(kurno_thread_test_programs ${name})
  endif()
  if(KURNO_TSAN)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      TEST_FILTER "${KURNO_THREAD_TEST_FILTER}"
      PROPERTIES ENVIRONMENT "KURNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS threads)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "KURNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
