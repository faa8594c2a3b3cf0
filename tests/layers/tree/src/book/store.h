#pragma once

#include "geo/position.h"
#include "platform/store.h"
