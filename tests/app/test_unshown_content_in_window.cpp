/*
 * Checks that a label with an undrawable element is refused both by printing and by PNG export,
 * driven through the real main window. Each data row names a picture, the bytes to store for it,
 * the element's JSON and the sentence expected in the toast. The test function writes the picture,
 * opens a label file holding the element, presses Ctrl+P, then chooses the export entry. One
 * window and one temporary folder serve all rows, and the tabs are reset between them.
 */
#include "support/file_menu.h"
#include "support/main_window.h"
#include "support/pictures.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "editor/qb_label_page.h"
#include "model/label_json.h"
#include "platform/toast.h"
#include "print/label_print_preview_dialog.h"
#include "services/file_picker_helper.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A 40 × 30 mm label of a shape and then `element`.
QByteArray labelShowing(const Json &element)
{
    // The shape spans x 10 to 70 and y 10 to 50, while the rows place their elements from x 300
    // and y 60, so the two never overlap.
    Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[
        {"id":"s","type":"shape","shapeType":"rect","x":10.0,"y":10.0,"width":60.0,"height":40.0}]})");
    // Appending after the shape makes the element the second one, which is why the expected
    // messages say "element 2".
    label["elements"].push_back(element);
    return QByteArray::fromStdString(label.dump());
}

// The top-level widgets include hidden ones, so a dialog counts only while it is visible.
bool windowHasPreview()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<LabelPrintPreviewDialog *>(widget) && widget->isVisible())
            return true;
    return false;
}

} // namespace

// What a label shows that cannot be drawn (a picture gone, damaged or of a size that cannot be read, a code its
// encoder refuses) is never printed or exported as a broken mark or an empty area: Ctrl+P and the file menu's PNG
// export, as a user presses them in the main window, say which element shows it, the picture's file and why, and
// no preview, job or file comes of them.
class TestUnshownContentInWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QBDesktopHomePage> _window;
    // Shared by all rows, so each picture row uses a file name of its own. The export target is
    // the same for each row and must still be absent after every one.
    QTemporaryDir _folder;

private Q_SLOTS:
    void initTestCase()
    {
        // The expected sentences are the English texts, so the translations are loaded before the
        // window is built.
        loadEnglishTranslations();
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup() { resetTabs(); }

    void printAndExportSayWhatCannotBeDrawn_data()
    {
        QTest::addColumn<QString>("picture"); // the picture's file, written with `bytes` unless they are empty
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("said");
        // Builds the element's JSON with the full path of the picture, while the messages give the
        // bare file name. The path is set whether or not the file exists.
        const auto picture = [this](const QString &name) {
            Json element = decodeLabelJson(R"({"id":"p","type":"image","x":300.0,"y":60.0,"width":200.0,"height":150.0})");
            element["imagePath"] = _folder.filePath(name).toStdString();
            return QByteArray::fromStdString(element.dump());
        };
        const QString noSize = QStringLiteral("its size cannot be read: the picture is damaged, or larger than any "
                                              "decoder takes");
        const QString shown = QStringLiteral("The label cannot be drawn with the picture of element 2 (%1): %2.");
        // The empty bytes keep the test function from writing a file, so the path in the label
        // leads nowhere.
        QTest::newRow("a picture gone") << "gone.png" << QByteArray() << picture("gone.png")
                                        << shown.arg("gone.png", "its file is not there");
        QTest::newRow("a malformed SVG")
            << "malformed.svg" << malformedSvg()
            << picture("malformed.svg") << shown.arg("malformed.svg", "the picture is damaged and cannot be read");
        QTest::newRow("an SVG of 3e9 a side") << "huge.svg" << svgOfSize("3e9", "3e9") << picture("huge.svg")
                                              << shown.arg("huge.svg", noSize);
        QTest::newRow("an SVG of a negative size") << "negative.svg" << svgOfSize("-10", "-10")
                                                   << picture("negative.svg") << shown.arg("negative.svg", noSize);
        Json aztec = decodeLabelJson(R"({"id":"a","type":"qrcode","qrCodeType":"aztec","x":300.0,"y":60.0,
                                         "width":200.0,"height":200.0,"textPosition":"none"})");
        // An Aztec symbol holds roughly 3000 letters at its usual error correction, so 3800 are
        // too many for even the largest one.
        aztec["content"] = QString(3800, QLatin1Char('a')).toStdString();
        QTest::newRow("an Aztec code past its capacity")
            << QString() << QByteArray() << QByteArray::fromStdString(aztec.dump())
            << "The label cannot be drawn with the AZTEC code of element 2: its encoder refuses the data (Data too "
               "large for an Aztec code).";
    }

    void printAndExportSayWhatCannotBeDrawn()
    {
        QFETCH(QString, picture);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, element);
        QFETCH(QString, said);
        // The file is closed at the end of this block, which flushes its bytes before the label
        // that refers to it is opened.
        if (!bytes.isEmpty()) {
            QFile file(_folder.filePath(picture));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // The canvas draws a code its encoder refuses empty, and the console says why once.
        if (said.contains(QLatin1String("code of element")))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[LabelSymbolGenerator\\] Aztec "
                                                                                 "refused the data")));
        // The row's tag names the label file, for example "a picture gone.qbl", so no row opens
        // the file of another.
        const QString label = writeLabelFile(_folder.path(), QString::fromLatin1(QTest::currentDataTag()) + ".qbl",
                                             labelShowing(decodeLabelJson(element.toStdString())));
        QVERIFY(handOverLabelFiles(*_window, {label}));
        QBLabelPage *page = selectedLabelPage(*_window);
        QVERIFY(page);

        // The expected warning has to be registered before the key press that causes it. It is
        // also a check: QtTest fails the function if the message never arrives.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("[LabelPrint] preview failed: ") + said));
        // The key goes to the native window handle rather than to a widget, so it takes the path
        // of a real key press, shortcut handling included.
        QTest::keyClick(_window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(shownToast(_window.get()), QStringLiteral("Printing failed. ") + said, 60'000);
        QVERIFY(!windowHasPreview());
        // The print toast is removed so that the next toast read can only come from the export.
        // Deleting null is harmless if it has already gone.
        delete _window->findChild<Toast *>();

        auto scripted = std::make_unique<ScriptedDialogs>();
        // The plain pointer is taken before ownership moves to the helper, because the answer and
        // the recorded requests are still needed below.
        ScriptedDialogs *dialogs = scripted.get();
        FilePickerHelper::setDialogs(std::move(scripted));
        dialogs->saveAnswer = _folder.filePath(QStringLiteral("export.png"));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("[LabelExport] render failed: ") + said));
        QVERIFY(chooseFileMenuEntry(page->editBar(), QStringLiteral("label_save_as"),
                                    QStringLiteral("label_save_as_png")));
        QTRY_COMPARE_WITH_TIMEOUT(shownToast(_window.get()), QStringLiteral("Saving failed. ") + said, 60'000);
        // No recorded request means that the export failed before it asked where to save, so the
        // prepared answer was not used.
        QVERIFY(dialogs->requests.isEmpty());
        QVERIFY(!QFile::exists(*dialogs->saveAnswer));
        delete _window->findChild<Toast *>();
    }
};

QEMBRA_TEST_MAIN(TestUnshownContentInWindow)
#include "test_unshown_content_in_window.moc"
