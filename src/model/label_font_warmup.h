#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <stdexcept>

// A font asset that could not be loaded for its font key.
class LabelFontWarmupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the font of a label font key ("simsun", "microsoft_yahei", "kaiti", "fangsong") once and has it used for
// text layout, so that a font change is measured with the font itself. One shared wait per key: every call
// with a key returns the same future, failed ones included; other keys give a finished future.
class LabelEditorFontWarmup : public QObject {
public:
    // Reads an asset file's bytes (called on a worker thread); an empty result means it cannot be read.
    using AssetReader = std::function<QByteArray(const QString &assetFile)>;

    explicit LabelEditorFontWarmup(AssetReader readAsset = readFontAssetFile, QObject *parent = nullptr);
    static LabelEditorFontWarmup &instance();

    // Finishes (on this object's thread) once the font is ready; fails with LabelFontWarmupError.
    QFuture<void> ensure(const QString &fontKey);

    static QByteArray readFontAssetFile(const QString &assetFile);

    // Where the font files are read: a pool of its own, because Qt's smooth image scaling on the UI thread
    // waits for the global pool, and a slow disk must never hold up painting.
    QThreadPool &readers() { return _readers; }

private:
    AssetReader _readAsset;
    QThreadPool _readers;
    QHash<QString, QFuture<void>> _warmups;
};
