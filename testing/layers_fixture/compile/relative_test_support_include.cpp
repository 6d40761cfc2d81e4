// Library code of the data layer including the data layer's test cases by a relative path: the
// check of what it included must fail it.
#include "../../../sync/data/model/record_cases_test.h"
