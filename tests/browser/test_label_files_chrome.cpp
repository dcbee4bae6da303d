/*
 * Shows choice dialogs in a real window and uses the shared test helpers to tell whether they can
 * be read in full. One test goes through a table of the program's dialogs in English and Chinese,
 * answers each and checks what its callback received; the other forces a two-button dialog to
 * stack. The language is state of the one Translations instance, so each test loads its language
 * before it looks up or shows a text.
 */
#include "support/main_window.h"
#include "support/test_main.h"

#include "browser/label_files_chrome.h"
#include "forms/popup_layer.h"
#include "platform/translations.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// One choice dialog of the program: its title, question and buttons by their translation keys, the first button the
// accent one.
struct ChoiceDialogTexts {
    const char *title;
    const char *question;
    // Each key serves three times: as the choice's id, as its object name and, translated, as its
    // text. The last one is the button the test presses.
    QList<const char *> buttons;
};

} // namespace

// Lets the struct be a test data column, which needs a type known to the meta-type system. The
// macro specialises a global template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(ChoiceDialogTexts)

// The choice dialogs of the program, as tall and as wide as their texts need in each language.
class TestLabelFilesChrome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Puts English back even when only the translated rows were run, as the last of them leaves
    // Chinese loaded.
    void cleanupTestCase() { loadEnglishTranslations(); }

    void everyChoiceDialogReadsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<ChoiceDialogTexts>("texts");
        const QList<std::pair<const char *, ChoiceDialogTexts>> dialogs{
            {"unsaved changes",
             {"unsaved_changes_title", "unsaved_changes_question",
              {"unsaved_changes_save", "unsaved_changes_discard", "cancel"}}},
            {"reopen unsaved",
             {"unsaved_changes_title", "unsaved_changes_reopen_question",
              {"unsaved_changes_save", "unsaved_changes_discard", "cancel"}}},
            {"cloud conflict",
             {"cloud_conflict_title", "cloud_conflict_question",
              {"cloud_conflict_save_over", "cloud_conflict_open_copy", "cancel"}}},
            {"cloud label deleted",
             {"cloud_deleted_title", "cloud_deleted_question", {"cloud_deleted_save_new", "cloud_deleted_keep_local"}}},
            {"delete all recent files",
             {"home_recent_menu_delete_record", "home_recent_delete_all_counts", {"ok", "cancel"}}},
        };
        for (const char *language : {"en", "zh"}) {
            for (const auto &[name, texts] : dialogs)
                QTest::addRow("%s, %s", name, language) << QString::fromLatin1(language) << texts;
        }
    }

    void everyChoiceDialogReadsWhole()
    {
        QFETCH(QString, language);
        QFETCH(ChoiceDialogTexts, texts);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        QWidget window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<LabelFilesDialogChoice> choices;
        // choices.isEmpty() is evaluated before the append, so it is true for the first button
        // alone and makes that one the accent.
        for (const char *key : texts.buttons)
            choices << LabelFilesDialogChoice{QString::fromLatin1(key), trKey(QString::fromLatin1(key)),
                                              choices.isEmpty(), QString::fromLatin1(key)};
        // A long title, as a user may give a label.
        const QString question = trKey(QString::fromLatin1(texts.question),
                                       {{QStringLiteral("title"), QStringLiteral("Shelf labels for the spring sale")}});
        // Three outcomes stay apart: no value while the callback has not run, "none" if it ran
        // without a choice, and otherwise the id.
        std::optional<QString> answer;
        showLabelFilesChoiceDialog(&window, trKey(QString::fromLatin1(texts.title)), question, choices,
                                   [&](const std::optional<QString> &chosen) { answer = chosen.value_or("none"); });
        finishFades(window);
        QCOMPARE(askedQuestion(window), question);
        // Empty when the dialog reads whole; otherwise the text becomes the failure message.
        const QString unreadable = unreadableChoiceDialog(window);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
        QVERIFY(answerDialog(window, QString::fromLatin1(texts.buttons.last())));
        QCOMPARE(answer, std::optional<QString>(QString::fromLatin1(texts.buttons.last())));
    }

    // Buttons too wide for one row stand one above the other, each whole and as wide as the other.
    void buttonsTooWideForOneRowStack()
    {
        loadEnglishTranslations();
        QWidget window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The second text is longer by " too", so equal widths below cannot come from equal texts.
        const QString longText = QStringLiteral("Save this label as a new label in the cloud account");
        showLabelFilesChoiceDialog(&window, QStringLiteral("Title"), QStringLiteral("Which one?"),
                                   {{QStringLiteral("a"), longText, true, QStringLiteral("first")},
                                    {QStringLiteral("b"), longText + QStringLiteral(" too"), false,
                                     QStringLiteral("second")}},
                                   [](const std::optional<QString> &) {});
        finishFades(window);
        QString unreadable = unreadableChoiceDialog(window);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
        auto *first = window.findChild<QPushButton *>("first");
        auto *second = window.findChild<QPushButton *>("second");
        // Both sides are in window coordinates: the second button's top must be at or below the
        // first one's lower edge, which rules out a shared row.
        QVERIFY(second->mapTo(&window, QPoint(0, 0)).y() >= first->mapTo(&window, QPoint(0, first->height())).y());
        QCOMPARE(first->width(), second->width());
    }
};

QEMBRA_TEST_MAIN(TestLabelFilesChrome)
#include "test_label_files_chrome.moc"
