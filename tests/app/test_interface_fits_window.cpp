#include "support/main_window.h"
#include "support/scrolling.h"
#include "support/test_main.h"
#include "support/wrapped_lines.h"

#include "app/label_page_services_setup.h"
#include "app/qb_desktop_home_page.h"
#include "app/qembra_application.h"
#include "editor/label_edit_add_widget_bar.h"
#include "editor/label_properties_panel.h"
#include "editor/label_widget_edit_bar.h"
#include "editor/qb_label_page.h"
#include "forms/color_picker_field.h"
#include "forms/fade_dropdown.h"
#include "forms/label_font_row.h"
#include "forms/label_settings_form.h"
#include "forms/label_text_rows.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "forms/text_label_settings_form.h"
#include "home/home_page.h"
#include "home/home_printer_card.h"
#include "home/home_right_sidebar.h"
#include "home/home_user_card.h"
#include "image_print/image_print_home_content.h"
#include "model/home_provider.h"
#include "model/qt_text_engine.h"
#include "model/text_label_text_metrics.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Whether a label shows its whole text: a wrapped one is tall enough for its lines, another wide enough.
bool showsWholeText(const QLabel &label)
{
    if (label.wordWrap())
        return label.heightForWidth(label.contentsRect().width()) <= label.contentsRect().height();
    return label.fontMetrics().horizontalAdvance(label.text()) <= label.contentsRect().width();
}

QString describe(const QWidget &widget)
{
    QString text = QString::fromLatin1(widget.metaObject()->className()) + QLatin1Char(' ') + widget.objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        text += QLatin1Char(' ') + button->text() + QLatin1Char(' ') + button->toolTip();
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        text += QLatin1Char(' ') + label->text();
    return text;
}

// The rectangle of `widget` in the window's coordinates.
QRect inWindow(const QWidget &widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

} // namespace

// The interface's texts and controls in the main window with the program's own look, at the sizes of a large
// and of a small screen.
class TestInterfaceFitsWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QBDesktopHomePage> _window;

    QBHomePage *home() const { return qobject_cast<QBHomePage *>(_window->pageStack()->widget(0)); }

    QBLabelPage *openLabel(const QString &title)
    {
        const QString id = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[]})"), title);
        auto *page = qobject_cast<QBLabelPage *>(_window->pageOf(id));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return page;
    }

    static Json storedLabel(const QString &id)
    {
        for (const PageItemModel &tab : homePageViewModelProvider().read()->value())
            if (tab.id == id)
                return *tab.data;
        return Json();
    }

    // Turns the wheel over the scroll area around `widget` until it is shown whole.
    static void scrollIntoView(QWidget &widget)
    {
        QScrollArea *area = nullptr;
        for (QWidget *above = widget.parentWidget(); above && !area; above = above->parentWidget())
            area = qobject_cast<QScrollArea *>(above);
        QVERIFY(area);
        for (int turn = 0; turn < 30 && !shownIn(*area, widget); ++turn)
            turnWheel(area->viewport());
        QVERIFY(shownIn(*area, widget));
    }

    static QString rectText(const QRect &rect)
    {
        return QStringLiteral("(%1, %2) %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    }

    void showAt(QSize size)
    {
        _window->resize(size);
        QTRY_COMPARE(_window->size(), size);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    // Rows of a test in English and Chinese, each at the sizes of a small and of a large screen.
    static void addLanguageAndSizeRows()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const char *language : {"en", "zh"}) {
            for (const QSize size : {QSize(1280, 800), QSize(1600, 1000)})
                QTest::addRow("%s at %dx%d", language, size.width(), size.height()) << language << size;
        }
    }

    // The window built afresh in the language of the row, at its size; English comes back after the test.
    void showInRowsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        _window = showFreshMainWindow();
        QVERIFY(_window);
        showAt(size);
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        applyApplicationLook();
        setUpLabelPageServices();
    }

    void init()
    {
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        loadEnglishTranslations();
    }

    // The interface face is a proportional sans-serif face, with Chinese characters from the shipped face.
    void interfaceTextsUseAProportionalSansFace()
    {
        const QFont font = QApplication::font();
        const QFontInfo shown(font);
        QCOMPARE(shown.family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(!shown.fixedPitch());
        const QFontMetrics metrics(font);
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("iiii")) < metrics.horizontalAdvance(QStringLiteral("WWWW")));
        QVERIFY(font.families().size() >= 2);
        QVERIFY(QFontDatabase::writingSystems(font.families().at(1)).contains(QFontDatabase::SimplifiedChinese));
    }

    void sidebarTextsAreWhole_data() { addLanguageAndSizeRows(); }
    // The right sidebar of the home tab, the user card and the driver hint of a machine without label printers
    // included, shows every text whole, in either language.
    void sidebarTextsAreWhole()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        showInRowsLanguage();
        if (QTest::currentTestFailed())
            return;
        HomeRightSidebar *sidebar = home()->sidebar();
        const QLabel *prompt = nullptr;
        for (const QLabel *label : sidebar->userCard()->findChildren<QLabel *>()) {
            if (QString(label->text()).remove(QChar(0x2060)) == trKey(QStringLiteral("guest_login_prompt")))
                prompt = label;
        }
        QVERIFY(prompt && prompt->isVisible());
        // Its lines, as the card wraps them, and as a narrower card would, end between words: never inside 标签.
        for (int width = prompt->contentsRect().width(); width > prompt->fontMetrics().height(); width -= 7) {
            const QStringList lines = wrappedLines(prompt->text(), prompt->font(), width);
            for (qsizetype i = 1; i < lines.size(); ++i)
                QVERIFY2(!(lines[i - 1].endsWith(QStringLiteral("标")) && lines[i].startsWith(QStringLiteral("签"))),
                         qPrintable(lines.join(QLatin1Char('|'))));
        }
        QTRY_VERIFY(sidebar->printerCard()->hintBar() && sidebar->printerCard()->hintBar()->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int checked = 0;
        for (QLabel *label : sidebar->findChildren<QLabel *>()) {
            // A printer's name takes at most two lines and then an ellipsis, by rule.
            if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull()
                || label->objectName() == QLatin1String("homePrinterTile"))
                continue;
            QVERIFY2(showsWholeText(*label), qPrintable(describe(*label)));
            // Inside its card, not cut by it.
            const QWidget *card = label->parentWidget();
            while (card->parentWidget() != sidebar->userCard()->parentWidget())
                card = card->parentWidget();
            QVERIFY2(inWindow(*card).contains(inWindow(*label)), qPrintable(describe(*label)));
            ++checked;
        }
        QVERIFY(checked >= 4);
        screenshot(*_window,
                   QStringLiteral("home_sidebar_%1_%2x%3").arg(language).arg(size.width()).arg(size.height()));
    }

    void imagePrintChoicesAreWhole_data() { addLanguageAndSizeRows(); }
    // The scale and direction choices of the image print screen show their whole captions, in either language.
    void imagePrintChoicesAreWhole()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        // The screen is built afresh in the language.
        showInRowsLanguage();
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(home()->menuEntry(7), Qt::LeftButton);
        auto *screen = qobject_cast<ImagePrintHomeContent *>(home()->content());
        QVERIFY(screen);
        // As shown: the panel's scroll bar, once its height is known, takes its part of the width.
        screenshot(*_window, QStringLiteral("image_print_%1_%2x%3").arg(language).arg(size.width()).arg(size.height()));
        for (const char *key : {"image_print_equal_ratio", "image_print_fill_page", "image_print_deg_0",
                                "image_print_deg_90", "image_print_deg_180"}) {
            QAbstractButton *segment = screen->segment(QString::fromLatin1(key));
            QVERIFY(segment);
            QVERIFY2(segment->sizeHint().width() <= segment->width(), key);
        }
    }

    // On a small screen every control of the editor page lies in the window or in a row or column that
    // scrolls it into view; the add column scrolls to its last entry and the element bar to its last tool.
    void editorPageAt1024x700KeepsEveryControlReachable()
    {
        showAt(QSize(1024, 700));
        QBLabelPage *page = openLabel(QStringLiteral("A label with a long title for the tab strip"));
        QVERIFY(page);
        const QRect window = _window->rect();
        for (QWidget *control : _window->findChildren<QWidget *>()) {
            if (!control->isVisible()
                || !(qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
                     || qobject_cast<QAbstractSpinBox *>(control)))
                continue;
            const QWidget *shown = control;
            for (QWidget *above = control->parentWidget(); above; above = above->parentWidget()) {
                if (qobject_cast<QAbstractScrollArea *>(above)) {
                    shown = above;
                    break;
                }
            }
            QVERIFY2(window.contains(inWindow(*shown)), qPrintable(describe(*control)));
        }

        LabelEditAddWidgetBar &addBar = page->addBar();
        auto *column = addBar.findChild<QScrollArea *>();
        LabelEditAddEntry *serial = addBar.entry(LabelEditAddType::serial_number);
        QVERIFY(column && serial);
        QVERIFY(!shownIn(*column, *serial));
        for (int turn = 0; turn < 20 && !shownIn(*column, *serial); ++turn)
            turnWheel(column->viewport());
        QVERIFY(shownIn(*column, *serial));
        QCOMPARE(serial->text(), trKey(QStringLiteral("label_add_serial_number")));

        LabelWidgetEditBar &elementBar = page->elementBar();
        auto *tools = elementBar.findChild<QScrollArea *>();
        DesktopActionButton *lock = elementBar.toolButton(LabelWidgetEditType::lock);
        QVERIFY(tools && lock);
        QVERIFY(!shownIn(*tools, *lock));
        for (int turn = 0; turn < 20 && !shownIn(*tools, *lock); ++turn)
            turnWheel(tools->viewport());
        QVERIFY(shownIn(*tools, *lock));
        screenshot(*_window, QStringLiteral("editor_page_1024x700"));
    }

    // On a small screen the background colour card and the font-size list open inside the window, the list
    // with the field low in the panel; its largest size is reached with the keys.
    void popupsStayInsideAt1024x700()
    {
        showAt(QSize(1024, 700));
        QBLabelPage *page = openLabel(QStringLiteral("Popups"));
        QVERIFY(page);
        const QRect inside = _window->rect().adjusted(8, 8, -8, -8);
        QWindow *window = _window->windowHandle();

        // The colour field sits at the right, near the foot of the label's settings.
        ColorPickerField *colour = page->settingsForm().colourField();
        scrollIntoView(*colour);
        QTest::mouseClick(colour, Qt::LeftButton);
        ColorPickerCard *card = colour->openCard();
        QVERIFY(card);
        QVERIFY2(inside.contains(inWindow(*card)), qPrintable(rectText(inWindow(*card))));
        finishFades(*_window);
        screenshot(*_window, QStringLiteral("colour_card_1024x700"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!PopupLayer::openLayerOver(_window.get()));

        QTest::mouseClick(page->addBar().entry(LabelEditAddType::text), Qt::LeftButton);
        const QString id = page->pageId();
        QTRY_COMPARE(storedLabel(id)["elements"].size(), std::size_t(1));
        TextLabelSettingsForm *form = nullptr;
        QTRY_VERIFY((form = qobject_cast<TextLabelSettingsForm *>(page->propertiesPanel().form())));
        FadeDropdown *size = form->rows()->fontRow()->sizeDropdown();
        scrollIntoView(*size);
        // Low in the window: the twelve sizes have the room neither below nor above it.
        const QRect field = inWindow(*size);
        QVERIFY2(field.top() - 16 < 12 * FadeDropdown::rowHeight
                     && _window->height() - field.bottom() - 16 < 12 * FadeDropdown::rowHeight,
                 qPrintable(rectText(field)));
        QTest::mouseClick(size, Qt::LeftButton);
        auto *list = size->openList()->findChild<PopupList *>();
        QVERIFY(list);
        QVERIFY2(inside.contains(inWindow(*list)), qPrintable(rectText(inWindow(*list))));
        QVERIFY(!shownIn(*list->scrollArea(), *list->rows().last()));
        // The arrows move through the list: the selected text stays where it is.
        const Json before = storedLabel(id)["elements"][0];
        const int opened = list->currentRow();
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(list->currentRow(), opened - 1);
        QCOMPARE(storedLabel(id)["elements"][0]["y"], before["y"]);
        QTest::keyClick(window, Qt::Key_End);
        QVERIFY(shownIn(*list->scrollArea(), *list->rows().last()));
        finishFades(*_window);
        screenshot(*_window, QStringLiteral("font_sizes_1024x700"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(storedLabel(id)["elements"][0]["fontSize"].get<double>(), 72.0);
    }

    // A new text element's box holds its default text on one line.
    void aNewTextShowsItsWholeDefaultText()
    {
        showAt(QSize(1600, 1000));
        QBLabelPage *page = openLabel(QStringLiteral("Text"));
        QVERIFY(page);
        QTest::mouseClick(page->addBar().entry(LabelEditAddType::text), Qt::LeftButton);
        const QString id = page->pageId();
        const auto stored = [id] { return storedLabel(id); };
        QTRY_COMPARE(stored()["elements"].size(), std::size_t(1));
        const Json text = stored()["elements"][0];
        const QString hint = trKey(QStringLiteral("text_label_edit_hint"));
        QCOMPARE(QString::fromStdString(text["content"].get<std::string>()), hint);
        // The text as the canvas lays it out in the element's own face and size: one line, as wide as the box
        // leaves room for.
        const TextBlockMetrics laidOut =
            qtTextEngine().layoutText(hint, textLabelPainterStyleForElement(text, 48), text["width"].get<double>());
        QVERIFY2(laidOut.width <= text["width"].get<double>() && laidOut.height < 2 * 48,
                 qPrintable(QStringLiteral("%1 x %2").arg(laidOut.width).arg(laidOut.height)));
        QVERIFY(text["height"].get<double>() >= laidOut.height);
        screenshot(*_window, QStringLiteral("new_text_1600x1000"));
    }
};

QEMBRA_TEST_MAIN(TestInterfaceFitsWindow)
#include "test_interface_fits_window.moc"
