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

# How many of the tests SOURCES define the filter above selects (or all of them, without
# THREADED_ONLY). Each TEST, TEST_F, TEST_P or TYPED_TEST counts once, matched as Suite.Name,
# without the prefix or parameter a TEST_P's full name adds, so the answer errs towards building a
# program, never towards leaving one out.
function(kurno_count_tests out)
  cmake_parse_arguments(ARG "THREADED_ONLY" "" "" ${ARGN})
  string(REPLACE ":" ";" patterns "${KURNO_THREAD_TEST_FILTER}")
  set(regexes)
  foreach(pattern ${patterns})
    string(REPLACE "." "\\." regex "${pattern}")
    string(REPLACE "*" ".*" regex "${regex}")
    list(APPEND regexes "^${regex}$")
  endforeach()
  set(test_macro "(TEST|TEST_F|TEST_P|TYPED_TEST)\\([ \t\r\n]*[A-Za-z0-9_]+[ \t\r\n]*,[ \t\r\n]*[A-Za-z0-9_]+")
  set(count 0)
  foreach(source ${ARG_UNPARSED_ARGUMENTS})
    if(NOT source MATCHES "\\.(cpp|c)$")
      continue()
    endif()
    file(READ ${source} text)
    string(REGEX MATCHALL "${test_macro}" tests "${text}")
    foreach(test ${tests})
      string(REGEX REPLACE "^[A-Z_]+\\([ \t\r\n]*([A-Za-z0-9_]+)[ \t\r\n]*,[ \t\r\n]*([A-Za-z0-9_]+)$" "\\1.\\2"
        full_name "${test}")
      set(selected TRUE)
      if(ARG_THREADED_ONLY)
        set(selected FALSE)
        foreach(regex ${regexes})
          if(full_name MATCHES "${regex}")
            set(selected TRUE)
            break()
          endif()
        endforeach()
      endif()
      if(selected)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# The program NAME as ctest tests of about KURNO_TESTS_PER_PROCESS tests each (GoogleTest's
# sharding: test i of the program runs in shard i modulo the number of shards). Under
# ThreadSanitizer only the THREADED tests run, and the shards carry the label "threads" too.
function(kurno_add_gtest_shards name threaded)
  set(environment "KURNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  set(labels ${name})
  if(KURNO_TSAN)
    if(threaded EQUAL 0)
      return()  # the program is not built there
    endif()
    set(count ${threaded})
    list(APPEND environment "GTEST_FILTER=${KURNO_THREAD_TEST_FILTER}")
    list(APPEND labels threads)
  else()
    kurno_count_tests(count ${ARGN})
  endif()
  math(EXPR shards "(${count} + ${KURNO_TESTS_PER_PROCESS} - 1) / ${KURNO_TESTS_PER_PROCESS}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(test ${name}_shard_${shard}_of_${shards})
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
    set_tests_properties(${test} PROPERTIES LABELS "${labels}")
  endforeach()
endfunction()

# One GoogleTest program per folder tree. By default ctest discovers each of its tests when it
# runs and gives each a process of its own. With KURNO_TESTS_PER_PROCESS set (CI's sanitizer
# builds), the program runs as a few GoogleTest shards instead, each a ctest test running about
# that many tests in one process: every test still runs, and the sanitizers' start-up and leak
# check at exit are paid once a shard instead of once a test.
# A ThreadSanitizer build compiles only the sources that define a threaded test.
function(kurno_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  set(sources ${ARG_SOURCES})
  kurno_count_tests(threaded THREADED_ONLY ${sources})
  if(KURNO_TSAN AND threaded GREATER 0)
    set(sources)
    foreach(source ${ARG_SOURCES})
      kurno_count_tests(threaded_here THREADED_ONLY ${source})
      if(threaded_here GREATER 0 OR NOT source MATCHES "_test\\.(cpp|c)$")
        list(APPEND sources ${source})
      endif()
    endforeach()
  endif()
  add_executable(${name} ${sources})
  # Test files keep their helpers file-local under the same names (host callbacks, fillers): in a
  # batch as large as the libraries' they would meet.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 8)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # After the build type's flags, so that an -O here wins over theirs.
  target_compile_options(${name} PRIVATE ${KURNO_TEST_COMPILE_OPTIONS})
  # The programs with threaded tests, for a build that runs nothing else (the ThreadSanitizer stage).
  if(NOT TARGET kurno_thread_test_programs)
    add_custom_target(kurno_thread_test_programs)
  endif()
  if(threaded GREATER 0)
    add_dependencies(kurno_thread_test_programs ${name})
  endif()
  set(environment "KURNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(KURNO_TESTS_PER_PROCESS GREATER 0)
    kurno_add_gtest_shards(${name} ${threaded} ${sources})
  elseif(KURNO_TSAN)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      TEST_FILTER "${KURNO_THREAD_TEST_FILTER}"
      PROPERTIES ENVIRONMENT "${environment}" LABELS threads)
  else()
    # The program's name is a label: `ctest -L kurnosync_store_tests` runs one layer's tests.
    # A parameterised test is named by its generator (or its index), never by a dump of its
    # parameter's bytes, which holds heap addresses and so changes from build to build.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "${environment}" LABELS ${name})
  endif()
endfunction()
