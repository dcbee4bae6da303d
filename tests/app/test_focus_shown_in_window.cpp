#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/print_windows.h"
#include "support/screen_pixels.h"
#include "support/tab_round.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "app/qembra_application.h"
#include "browser/cloud_browser_state.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_top_bar.h"
#include "browser/recent_files_content.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_edit_bar.h"
#include "editor/label_properties_panel.h"
#include "editor/label_toolbar_mm_fields.h"
#include "editor/qb_label_page.h"
#include "forms/label_align_row.h"
#include "forms/label_direction_row.h"
#include "forms/label_text_rows.h"
#include "forms/label_toggle_button.h"
#include "forms/text_label_settings_form.h"
#include "home/home_page.h"
#include "home/home_right_sidebar.h"
#include "home/home_user_card.h"
#include "model/home_provider.h"
#include "platform/translations.h"
#include "print/label_print_preview_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QByteArray shelfLabel = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"t","type":"text","content":"Shelf","x":60.0,"y":60.0,"width":240.0,"height":60.0,"fontSize":30.0}]})";

// How many pixels of `area` differ between two pictures of the same window.
int changedPixels(const QImage &before, const QImage &after, const QRect &area)
{
    int changed = 0;
    const QRect inside = area.intersected(before.rect()).intersected(after.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    }
    return changed;
}

} // namespace

// Whatever holds the keyboard shows it, in English and in Chinese, in the program's look: every stop of Tab on the
// home tab and on a label tab changes the pixels around it as the focus comes and goes; in the side panel a focused
// alignment button or text direction is told apart from the chosen one; the print preview's link rings no letter of
// its caption.
class TestFocusShownInWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackServices> _services;
    std::unique_ptr<QBDesktopHomePage> _window;

    QWindow *native() const { return _window->windowHandle(); }
    static QWidget *focused() { return QApplication::focusWidget(); }
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(native(), pressed, modifiers);
    }

    static void loadLanguage(const QString &language)
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
    }

    static void addLanguageRows()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    QBHomePage *home() const { return qobject_cast<QBHomePage *>(_window->pageStack()->widget(0)); }
    HomeRightSidebar *sidebar() const { return _window->findChild<HomeRightSidebar *>(); }

    // A fresh window in the language with the label of a text open in a tab, the text selected and its form in the
    // panel; none when any of that failed.
    QBLabelPage *openShelfWithItsTextSelected(const QString &language)
    {
        loadLanguage(language);
        _window = showFreshMainWindow();
        const QString path = writeLabelFile(_services->labelFolder(), QStringLiteral("Shelf.qbl"), shelfLabel);
        if (!_window || !openLabelFiles(*_window, {path}))
            return nullptr;
        QBLabelPage *page = selectedLabelPage(*_window);
        if (!page)
            return nullptr;
        clickElementMiddle(page->canvas(), (*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0]);
        return QTest::qWaitFor([page] { return qobject_cast<TextLabelSettingsForm *>(page->propertiesPanel().form()); })
                   ? page
                   : nullptr;
    }

    // Tab from each stop of `round` in turn, from the first, where the focus stands: none is the window, and the pixels
    // around the stop differ while it holds the keyboard from once Tab has gone on, by at least its shorter side.
    void everyStopChangesItsPixels(const QList<QWidget *> &round) const
    {
        for (QWidget *stop : round) {
            QCOMPARE(focused(), stop);
            // The window has no look of its own to show the keyboard with.
            QVERIFY2(stop != _window.get(), "the window itself is a stop");
            const QImage held = shownOnScreen(*_window);
            key(Qt::Key_Tab);
            const QImage left = shownOnScreen(*_window);
            // A text field without a frame of its own lies in a box that is its frame (the search field, the size
            // fields, the feedback's fields).
            const auto *line = qobject_cast<QLineEdit *>(stop);
            const auto *plain = qobject_cast<QPlainTextEdit *>(stop);
            const bool frameless = (line && !line->hasFrame()) || (plain && plain->frameShape() == QFrame::NoFrame)
                                   || qobject_cast<LabelFilesSearchField *>(stop->parentWidget());
            QWidget *box = frameless ? stop->parentWidget() : stop;
            const QRect area = areaInWindow(*box);
            const int changed = changedPixels(held, left, area);
            QVERIFY2(changed >= std::min(area.width(), area.height()),
                     qPrintable(QStringLiteral("%1: %2 pixels").arg(describeControl(stop)).arg(changed)));
        }
    }

private Q_SLOTS:
    void init()
    {
        applyApplicationLook();
        _services = std::make_unique<LoopbackServices>();
        QVERIFY(QDir().mkpath(_services->labelFolder()));
    }

    void cleanup()
    {
        _window.reset();
        resetTabs();
        _services.reset();
        loadEnglishTranslations();
    }

    void everyStopOfTheHomeTabShowsTheFocus_data() { addLanguageRows(); }

    // Tab round the window on its home tab with two recent labels: each stop, the home tab's controls and the "⋮" of
    // each tile among them, looks different around itself while it holds the keyboard than once Tab has gone on.
    void everyStopOfTheHomeTabShowsTheFocus()
    {
        QFETCH(QString, language);
        loadLanguage(language);
        writeLabelFile(_services->labelFolder(), QStringLiteral("Shelf.qbl"), shelfLabel);
        writeLabelFile(_services->labelFolder(), QStringLiteral("Tray.qbl"), shelfLabel);
        _window = showFreshMainWindow();
        QVERIFY(_window);
        QVERIFY(home());
        auto *recent = qobject_cast<RecentFilesContent *>(home()->content());
        QVERIFY(recent);
        QTRY_VERIFY(!recent->isLoading() && recent->tiles().size() == 2);

        home()->newLabelButton()->setFocus(Qt::TabFocusReason);
        const QList<QWidget *> round = tabRound(native(), *_window);
        QCOMPARE(focused(), round.first());
        for (LabelFileTile *tile : recent->tiles())
            QVERIFY(round.contains(tile->moreButton()));
        const QList<QWidget *> missed = controlsMissedBy(round, shownControls(*home()));
        QVERIFY2(missed.isEmpty(), qPrintable(describeControl(missed.value(0))));

        QVERIFY(round.contains(sidebar()->userCard()));
        QCOMPARE(focused(), round.first());
        everyStopChangesItsPixels(round);
    }

    void everyStopOfTheOtherHomeEntriesShowsTheFocus_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("entry");
        for (const char *language : {"en", "zh"}) {
            for (const int entry : {1, 7, 10})
                QTest::addRow("%s, entry %d", language, entry) << QString::fromLatin1(language) << entry;
        }
    }

    // The same on the home tab's other entries: My cloud, image printing and the feedback page.
    void everyStopOfTheOtherHomeEntriesShowsTheFocus()
    {
        QFETCH(QString, language);
        QFETCH(int, entry);
        loadLanguage(language);
        _window = showFreshMainWindow();
        QVERIFY(_window);
        // The recent files have their answer before their view goes (a request ended as its answer comes makes Qt
        // warn), and My cloud has its own before the round, which its tiles would change.
        auto *recent = qobject_cast<RecentFilesContent *>(home()->content());
        QVERIFY(recent);
        QTRY_VERIFY(!recent->isLoading());
        QTest::mouseClick(home()->menuEntry(entry), Qt::LeftButton);
        QTRY_VERIFY(home()->content() && home()->content()->isVisible());
        if (auto *cloud = qobject_cast<CloudLabelListPage *>(home()->content()))
            QTRY_VERIFY(cloud->state().listing().loadedOnce() && !cloud->state().listing().loading());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        home()->newLabelButton()->setFocus(Qt::TabFocusReason);
        const QList<QWidget *> round = tabRound(native(), *_window);
        QCOMPARE(focused(), round.first());
        const QList<QWidget *> missed = controlsMissedBy(round, shownControls(*home()->content()));
        QVERIFY2(missed.isEmpty(), qPrintable(describeControl(missed.value(0))));
        everyStopChangesItsPixels(round);
    }

    void everyStopOfTheEditorShowsTheFocus_data() { addLanguageRows(); }

    // Tab round a label tab with its text selected, from the canvas: every stop, the canvas, the top bar's fields and
    // the side panel's controls among them, looks different around itself while it holds the keyboard than once Tab
    // has gone on; none is the window or a region that shows nothing, and the round comes back to the canvas.
    void everyStopOfTheEditorShowsTheFocus()
    {
        QFETCH(QString, language);
        QBLabelPage *page = openShelfWithItsTextSelected(language);
        QVERIFY(page);
        QWidget *canvas = &page->canvas().canvasArea();
        QTRY_COMPARE(focused(), canvas);

        const QList<QWidget *> round = tabRound(native(), *_window);
        QVERIFY2(round.last() && _window->isAncestorOf(round.last()), qPrintable(describeControl(round.last())));
        QCOMPARE(focused(), canvas);
        QVERIFY(round.contains(page->editBar().mmGrid()->field(LabelToolbarMmField::x)->input()));
        QVERIFY(std::any_of(round.begin(), round.end(),
                            [page](QWidget *stop) { return page->propertiesPanel().isAncestorOf(stop); }));
        everyStopChangesItsPixels(round);
        QCOMPARE(page->selectedIdsNotifier().value().size(), 1);
    }

    void aFocusedChoiceIsToldApartFromTheChosen_data() { addLanguageRows(); }

    // The text's alignment is left and its direction horizontal. Left alone, chosen, and the centre button or the
    // vertical half with the keyboard differ in their ground; with the keyboard on the chosen one, its ground
    // differs from its look without it.
    void aFocusedChoiceIsToldApartFromTheChosen()
    {
        QFETCH(QString, language);
        QBLabelPage *page = openShelfWithItsTextSelected(language);
        QVERIFY(page);
        LabelTextRows *rows = qobject_cast<TextLabelSettingsForm *>(page->propertiesPanel().form())->rows();
        // A point of a button's ground, between its border and its glyph.
        const auto ground = [this](QWidget *button) {
            const QImage shot = shownOnScreen(*_window);
            const QRect area = areaInWindow(*button);
            return QColor(shot.pixel(area.left() + 4, area.center().y()));
        };
        const struct {
            QWidget *chosen;
            QWidget *other;
        } pairs[] = {{rows->alignRow()->button(0), rows->alignRow()->button(1)},
                     {rows->directionRow()->segment(false), rows->directionRow()->segment(true)}};
        for (const auto &pair : pairs) {
            pair.other->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(focused(), pair.other);
            const QColor focusedGround = ground(pair.other);
            const QColor chosenGround = ground(pair.chosen);
            QVERIFY2(focusedGround != chosenGround, qPrintable(focusedGround.name() + chosenGround.name()));
            pair.chosen->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(focused(), pair.chosen);
            QVERIFY(ground(pair.chosen) != chosenGround);
        }
    }

    void thePreviewsLinkRingsNoLetter_data() { addLanguageRows(); }

    // The printer's settings link of the print preview: its caption, as its style lays it out, lies clear of the ring
    // the link shows along its edges while it has the keyboard.
    void thePreviewsLinkRingsNoLetter()
    {
        QFETCH(QString, language);
        loadLanguage(language);
        _window = showFreshMainWindow();
        QVERIFY(_window);
        LabelPrintPreviewDialog *dialog =
            openPrintPreviewOf(*_window, decodeLabelJson(shelfLabel.toStdString()), QStringLiteral("Shelf"));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }));
        auto *link = dialog->printerSettingsLink();
        QVERIFY(link->isVisible());
        QStyleOptionButton option;
        option.initFrom(link);
        option.text = link->text();
        const QRect caption =
            link->style()->subElementRect(QStyle::SE_PushButtonContents, &option, link) & link->rect();
        const QRect text = QFontMetrics(link->font()).boundingRect(caption, Qt::AlignCenter, link->text());
        // The ring: 2 px of blue and a white line inside it.
        constexpr int ring = 3;
        QVERIFY2(link->rect().adjusted(ring, ring, -ring, -ring).contains(text),
                 qPrintable(QStringLiteral("%1 in %2 x %3").arg(text.width()).arg(link->width()).arg(link->height())));
        dialog->close();
    }
};

QEMBRA_TEST_MAIN(TestFocusShownInWindow)
#include "test_focus_shown_in_window.moc"
