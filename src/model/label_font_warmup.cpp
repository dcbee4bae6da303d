/*
 * Makes a label font ready in two stages: a worker of a private pool reads the bytes, then a
 * continuation on this object's thread registers them and lays out a sample text. The outcome
 * reaches callers through a promise whose future is kept per font key. That table has no lock, so
 * ensure must be called from one thread.
 */
#include "model/label_font_warmup.h"

#include "model/label_fonts.h"
#include "model/qt_text_engine.h"
#include "platform/assets.h"
#include "platform/pool_hand_off.h"

#include <QFile>
#include <QPromise>

#include <memory>

namespace {

struct WarmupFont {
    QString assetFile;
    QString family;
};

const QHash<QString, WarmupFont> &warmupFonts()
{
    static const QHash<QString, WarmupFont> fonts = {
        {QStringLiteral("simsun"), {QStringLiteral("assets/fonts/simsun.ttf"), QStringLiteral("SimSun")}},
        {QStringLiteral("microsoft_yahei"),
         {QStringLiteral("assets/fonts/msyh.ttf"), QStringLiteral("Microsoft YaHei")}},
        {QStringLiteral("kaiti"), {QStringLiteral("assets/fonts/simkai.ttf"), QStringLiteral("KaiTi")}},
        {QStringLiteral("fangsong"), {QStringLiteral("assets/fonts/simfang.ttf"), QStringLiteral("FangSong")}},
    };
    return fonts;
}

} // namespace

LabelEditorFontWarmup::LabelEditorFontWarmup(AssetReader readAsset, QObject *parent)
    : QObject(parent), _readAsset(std::move(readAsset))
{
    // With a single thread, warmups of several fonts read their files one after another.
    _readers.setMaxThreadCount(1);
}

LabelEditorFontWarmup &LabelEditorFontWarmup::instance()
{
    static LabelEditorFontWarmup warmup;
    return warmup;
}

QByteArray LabelEditorFontWarmup::readFontAssetFile(const QString &assetFile)
{
    QFile file(assetPath(assetFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QFuture<void> LabelEditorFontWarmup::ensure(const QString &fontKey)
{
    const auto font = warmupFonts().constFind(fontKey);
    if (font == warmupFonts().constEnd())
        return QtFuture::makeReadyFuture();
    // A failed warmup stays in the table as well, so its key is not tried again while this object
    // lives.
    if (const auto pending = _warmups.constFind(fontKey); pending != _warmups.constEnd())
        return *pending;
    const WarmupFont warmupFont = *font;
    // QPromise can only be moved; sharing it lets the continuation be copied and keeps the promise
    // alive until it is finished.
    const auto ready = std::make_shared<QPromise<void>>();
    ready->start();
    const QFuture<void> warmup = ready->future();
    const auto read = [readAsset = _readAsset, file = warmupFont.assetFile] { return readAsset(file); };
    runOnPoolHandingOn(_readers, read, this, [warmupFont, ready](const QFuture<QByteArray> &bytes) {
        const QtTextEngine &engine = qtTextEngine(); // registers the shipped fonts first
        // The empty test comes first, so an unreadable file fails the warmup even when its font is
        // already registered.
        if (bytes.result().isEmpty() || !registerLabelFontData(warmupFont.assetFile, bytes.result())) {
            ready->setException(std::make_exception_ptr(
                LabelFontWarmupError("cannot load font asset " + warmupFont.assetFile.toStdString())));
        } else {
            // The sample mixes Chinese and Latin characters, and its layout is done before any
            // waiter is told that the font is ready.
            TextLayoutStyle style;
            style.family = warmupFont.family;
            style.fontPx = 24.0;
            engine.layoutText(QStringLiteral("永字八法字体ABC"), style, 800.0);
        }
        // Needed after an exception too: this call marks the future as finished on both paths.
        ready->finish();
    });
    _warmups.insert(fontKey, warmup);
    return warmup;
}
