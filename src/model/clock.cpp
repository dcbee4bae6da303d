/*
 * Gives every caller the same clock, built on the first call.
 */
#include "model/clock.h"

const Clock &systemClock()
{
    static const SystemClock clock;
    return clock;
}
