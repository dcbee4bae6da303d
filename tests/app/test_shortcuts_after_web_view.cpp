#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "browser/label_files_chrome.h"
#include "browser/recent_files_content.h"
#include "forms/popup_layer.h"
#include "home/customer_service_h5_dialog.h"
#include "model/home_provider.h"

#include <QAbstractButton>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPointer>
#include <QtTest>

namespace {

const QByteArray shelfLabel = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"s","type":"shape","shapeType":"rect","x":60.0,"y":60.0,"width":120.0,"height":80.0}]})";

// The web view's stand-in: a view drawn through OpenGL as the web engine's is, so that taking it into the window
// makes Qt create the window's native window anew, as the real view does.
class OpenGlStandInView : public CustomerServiceWebView {
public:
    ~OpenGlStandInView() override { delete _view.data(); }
    void start(Done done) override
    {
        _view = new QOpenGLWidget;
        done(std::nullopt);
    }
    void load(const QUrl &, Done done) override { done(std::nullopt); }
    QWidget *widget() override { return _view; }

private:
    QPointer<QOpenGLWidget> _view;
};

double shapeX()
{
    return (*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0]["x"].get<double>();
}

} // namespace

// The window's shortcuts still act after the customer-service dialog, whose web view made Qt replace the window's
// native window, was opened and closed with the mouse.
class TestShortcutsAfterWebView : public QObject {
    Q_OBJECT
private:
    LoopbackServices _services;
    std::unique_ptr<QBDesktopHomePage> _window;

    QWindow *native() const { return _window->windowHandle(); }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        qputenv("QEMBRA_CUSTOMER_SERVICE_URL", "https://help.example");
        customerServiceWebViewFactory() = [] { return std::make_unique<OpenGlStandInView>(); };
        _services.answerSavesAsNewCloudLabels();
    }

    void saveAndUndoActAfterTheCustomerServiceDialog()
    {
        if (!QOpenGLContext().create())
            QSKIP("this platform draws no OpenGL views, so the window is never made anew");
        _window = showFreshMainWindow();
        QVERIFY(_window);
        const QString path = writeLabelFile(_services.appData.path(), "Shelf.qbl", shelfLabel);
        QVERIFY(openLabelFiles(*_window, {path}));
        QVERIFY(selectedLabelPage(*_window));

        // The help button of the recent files opens the dialog; its close icon closes it.
        const QPointer<QWindow> before = native();
        QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
        auto *recent = _window->findChild<RecentFilesContent *>();
        QTRY_VERIFY(recent && recent->helpButton()->isVisible());
        QTest::mouseClick(recent->helpButton(), Qt::LeftButton);
        CustomerServiceDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = _window->findChild<CustomerServiceDialog *>()) && dialog->webHost()->isShowingPage());
        QTRY_VERIFY(native() != before);
        finishFades(*_window);
        const QPointer<PopupLayer> layer = PopupLayer::openLayerOver(_window.get());
        QAbstractButton *close = dialog->findChild<QAbstractButton *>();
        QVERIFY(close && close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!layer);

        QTest::mouseClick(_window->topBar()->chips().first(), Qt::LeftButton, {}, QPoint(20, 15));
        QTRY_COMPARE(homePageViewModelProvider().read()->getSelectPage()->title, QStringLiteral("Shelf"));
        // Select all and nudge right, then undo and save: each by its key.
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_Right);
        QTRY_COMPARE(shapeX(), 67.5);
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(shapeX(), 60.0);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(_services.server.requestsTo("/app/flutter/label/save").size(), 1);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
    }

    void cleanupTestCase() { _window.reset(); }
};

QEMBRA_TEST_MAIN(TestShortcutsAfterWebView)
#include "test_shortcuts_after_web_view.moc"
