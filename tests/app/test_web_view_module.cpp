#include "app/web_view_module.h"

#include "support/console_capture.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QtTest>

// The customer-service web view comes from a module loaded when a dialog first asks for it, so that no start
// of the program pays for loading Qt WebEngine.
class TestWebViewModule : public QObject {
    Q_OBJECT

    static bool webEngineLoaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    }

private Q_SLOTS:
    void theViewIsMadeByTheModuleOnlyWhenAskedFor()
    {
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("the loaded libraries are read from /proc");
        // The program's own libraries (this test links them all) load no part of the web engine, and the start
        // makes no OpenGL context, which would load the OpenGL driver.
        QVERIFY(!webEngineLoaded());
        QVERIFY(!QOpenGLContext::globalShareContext());

        const QTemporaryDir empty;
        {
            const ConsoleCapture console;
            QVERIFY(!newCustomerServiceWebViewFrom(empty.path()));
            QVERIFY(console.text().contains(QStringLiteral("[CustomerService] the web view module is not there")));
        }
        QVERIFY(!webEngineLoaded());

        // Without OpenGL there is no context to share, and the engine says so as it loads.
        const bool openGl = QOpenGLContext().create();
        if (!openGl)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Qt WebEngine seems to be initialized from a plugin\\."));
        const std::unique_ptr<CustomerServiceWebView> view =
            newCustomerServiceWebViewFrom(QStringLiteral(QEMBRA_WEB_VIEW_MODULE_DIR));
        QVERIFY(view);
        QVERIFY(webEngineLoaded());
        // The engine shares its textures through the global context, made before it was loaded where the
        // platform has OpenGL.
        if (openGl)
            QVERIFY(QOpenGLContext::globalShareContext());
        // The engine itself starts only with the dialog's first step.
        QVERIFY(!view->widget());
    }
};

QEMBRA_TEST_MAIN(TestWebViewModule)
#include "test_web_view_module.moc"
