// Reaches up into geo.
#include "geo/position.h"
#include "platform/store.h"

#include <QString>
#include <sys/stat.h>
