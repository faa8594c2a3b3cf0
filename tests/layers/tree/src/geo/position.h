#pragma once

#include "platform/store.h"
