#pragma once

#include <QString>

#include <optional>

// The plain-text system clipboard, behind a seam so tests can observe and fake it.
class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    // None when reading fails or the clipboard holds no text.
    virtual std::optional<QString> readText() = 0;
    // Failures are swallowed: the in-program clip still holds the copy.
    virtual void writeText(const QString &text) = 0;
};

// The application's QClipboard; needs a QGuiApplication.
class SystemClipboardPort : public ClipboardPort {
public:
    std::optional<QString> readText() override;
    void writeText(const QString &text) override;
};
