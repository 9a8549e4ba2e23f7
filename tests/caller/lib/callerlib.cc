/*
 * Includes oddrun's header here, not in callerlib.h, so users of caller_greet() compile without
 * it.
 */
#include "callerlib.h"

#include <oddrun/console/console.h>

void caller_greet() { say("greeted", 0.0, true); }
