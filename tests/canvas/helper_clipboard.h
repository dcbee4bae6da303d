#pragma once

#include "canvas/clipboard_port.h"

#include <QStringList>

// A clipboard that remembers every write; `readText` gives the current text.
class MemoryClipboardPort : public ClipboardPort {
public:
    std::optional<QString> text;
    QStringList writes;
    int reads = 0;

    std::optional<QString> readText() override
    {
        ++reads;
        return text;
    }
    void writeText(const QString &value) override
    {
        writes.append(value);
        text = value;
    }
};
