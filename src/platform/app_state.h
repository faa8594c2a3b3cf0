#pragma once

#include "platform/database.h"

#include <QString>

namespace kelpo {

// Application-wide state shared by the windows and flows of the program.
struct AppState {
    // The open Book as the notebook controller still reads it; the Book session owns it.
    Database *database = nullptr;
    // The notebook's tab choice still passes its "Last Record" and "ShowEmpty" words here.
    QString statusText;
};

AppState &state();

} // namespace kelpo
