#pragma once

#include <QLoggingCategory>

// Step-by-step diagnostics (each step of a print job's PDF, each sticker request, each new tab): off by
// default, so that a user's console holds only decisions and warnings; a developer turns them on with
// QT_LOGGING_RULES="qembra.trace.info=true".
Q_DECLARE_LOGGING_CATEGORY(qembraTrace)
