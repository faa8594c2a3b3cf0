// A folder without a place among the layers.
#include "platform/store.h"
