#pragma once

#include "model/label_fonts.h"
#include "platform/assets.h"

#include <QApplication>
#include <QFileInfo>
#include <QNetworkProxy>

#include <cstdio>
#include <cstdlib>

// The painters need a GUI application (fonts, pictures); one off-screen application serves every input. It
// is never destroyed: libFuzzer leaves through exit(), after Qt's own globals are gone. The assets are those of
// the harness's build folder unless QEMBRA_ASSETS names others; without every label font there the harness does not
// start, since the texts of the families it lacks would be drawn in whatever faces the machine has.
inline void startFuzzApplication()
{
    static QApplication *application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QEMBRA_ASSETS"))
        qputenv("QEMBRA_ASSETS", QEMBRA_FUZZ_ASSETS);
    bool fontsThere = true;
    for (const QString &font : labelFontAssetFiles()) {
        const QFileInfo file(assetPath(font));
        if (!file.isFile() || file.size() == 0) {
            std::fprintf(stderr, "%s is missing\n", qPrintable(file.filePath()));
            fontsThere = false;
        }
    }
    if (!fontsThere) {
        std::fprintf(stderr, "build the harness with its assets, or name them in QEMBRA_ASSETS\n");
        std::exit(1);
    }
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    // Web pictures that an input names fail at once instead of reaching out: every request goes to a
    // proxy on a closed loopback port.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
}
