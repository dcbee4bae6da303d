#pragma once

#include <QApplication>
#include <QNetworkProxy>

// The painters need a GUI application (fonts, pictures); one off-screen application serves every input. It
// is never destroyed: libFuzzer leaves through exit(), after Qt's own globals are gone.
inline void startFuzzApplication()
{
    static QApplication *application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    // Web pictures that an input names fail at once instead of reaching out: every request goes to a
    // proxy on a closed loopback port.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
}
