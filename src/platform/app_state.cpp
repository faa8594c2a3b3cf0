/*
 * Returns the single program-wide AppState, built on the first call.
 */
#include "platform/app_state.h"

namespace kelpo {

AppState &state()
{
    static AppState s;
    return s;
}

} // namespace kelpo
