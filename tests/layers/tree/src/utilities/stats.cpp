// Reaches across into another feature folder.
#include "notebook/searches.h"
