// Library code of the store including the store's test support (which pulls in testing/):
// not in the store's include tree, so the compile must fail and name the rule.
#include "sync/store/store_test_support.h"
