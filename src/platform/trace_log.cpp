/*
 * Defines the category; warnings and worse pass by default.
 */
#include "platform/trace_log.h"

Q_LOGGING_CATEGORY(qembraTrace, "qembra.trace", QtWarningMsg)
