#include "platform/translations.h"

#include "support/test_main.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Qt's own texts in Chinese: those its translation lacks come from our table.
class TestToolkitTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("en"));
    }

    // The type column of the file dialog names a folder (a file's type is its MIME type's own comment).
    void theFileDialogNamesAFolderInChinese()
    {
        QTemporaryDir folder;
        const QAbstractFileIconProvider provider;
        QCOMPARE(provider.type(QFileInfo(folder.path())), QStringLiteral("Folder"));
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("zh"));
        QCOMPARE(provider.type(QFileInfo(folder.path())), QStringLiteral("文件夹"));
        // Qt's own translation still gives the rest.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "New Folder"), QStringLiteral("新建文件夹"));
    }
};

QEMBRA_TEST_MAIN(TestToolkitTexts)
#include "test_toolkit_texts.moc"
