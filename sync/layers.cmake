# The library's layers, bottom to top: data, client, store, platform and encryption, merge and
# synchronization, the holders (impl), the C interface (capi). A folder includes its own files
# and those of the layers below it. Within a level, the one arrow allowed is written out:
# encryption builds on the platform's cipher bridge and protocol client, and the synchronizers
# run the merges. The holders sit under the C interface: capi includes impl, never the reverse.
#
# The build enforces this table three ways: each layer's target compiles against an include
# tree holding only the headers of the folders it may include (so any other header is not
# found), the compiler launcher check_includes.sh reads every object's dependency file and
# fails the compile on a header of another folder however its include was spelled, and
# check_layers.cmake (ctest kurnosync_layers) checks that every file is listed in its layer.
set(KURNO_SYNC_FOLDERS data client store platform encryption merge synchronization impl capi)

set(allowed_data data)
set(allowed_client client data)
set(allowed_store store client data)
set(allowed_platform platform store client data)
set(allowed_encryption encryption platform store client data)
set(allowed_merge merge encryption platform store client data)
set(allowed_synchronization synchronization merge encryption platform store client data)
set(allowed_impl impl synchronization merge encryption platform store client data)
set(allowed_capi capi impl synchronization merge encryption platform store client data)

# The layer target each folder's files belong to (kurnosync_<layer>).
set(layer_of_data data)
set(layer_of_client client)
set(layer_of_store store)
set(layer_of_platform platform)
set(layer_of_encryption encryption)
set(layer_of_merge merge)
set(layer_of_synchronization synchronization)
set(layer_of_impl impl)
set(layer_of_capi interface)

# The test support under testing/ a layer's tests may use: what a part of it builds on must be
# at or below the layer. The rest (stream capture, the test cipher, test certificates) builds
# on no layer.
set(testing_part_host client)
set(testing_part_server platform)
set(testing_part_hostile platform)
set(testing_part_simulation synchronization)
set(testing_part_holder_host capi)

# kurno_sync_test_file(PATH OUT): whether PATH is test code (a test, or support only tests use).
function(kurno_sync_test_file path out)
  if(path MATCHES "_test\\.(cpp|h)$" OR path MATCHES "test_support\\.h$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
