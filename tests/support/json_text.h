#pragma once

#include "model/label_json.h"

#include <QString>

// Maps written as JSON text in test tables, and results turned back into JSON text so that a failing
// comparison prints both sides readably.
inline Json jsonFrom(const QString &text)
{
    return decodeLabelJson(text.toStdString());
}

inline QString jsonText(const Json &value)
{
    return QString::fromStdString(value.dump());
}
