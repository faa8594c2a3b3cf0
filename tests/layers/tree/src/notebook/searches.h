#pragma once

#include "book/store.h"
#include <QtCore/QString>
