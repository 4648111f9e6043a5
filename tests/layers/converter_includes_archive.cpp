// Compiled only by the layering test, which expects it not to compile: a
// converter library sees the stream and the versions, never the archive.
#include "driver/archive.h"
