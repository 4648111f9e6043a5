// Compiled only by the layering test, which expects the compiler to stop here
// on the archive's header not being found: a converter library sees the
// stream and the versions, never the archive.
#include "driver/archive.h"
