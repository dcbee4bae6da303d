#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"

#include <QBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QtTest>

namespace {

// One element of every kind that has a form of its own, three to a row.
const QByteArray labelFile = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"t","type":"text","content":"Text","x":10.0,"y":10.0,"width":150.0,"height":100.0},
    {"id":"b","type":"barcode","content":"123456","x":200.0,"y":10.0,"width":150.0,"height":100.0},
    {"id":"q","type":"qrcode","content":"123456","x":390.0,"y":10.0,"width":100.0,"height":100.0},
    {"id":"tm","type":"time","x":10.0,"y":140.0,"width":150.0,"height":40.0},
    {"id":"sn","type":"serial_number","x":200.0,"y":140.0,"width":150.0,"height":40.0},
    {"id":"i","type":"image","x":390.0,"y":140.0,"width":100.0,"height":100.0},
    {"id":"s","type":"image","isSticker":true,"x":10.0,"y":260.0,"width":100.0,"height":100.0},
    {"id":"sh","type":"shape","shapeType":"rect","strokeColor":"000000","x":200.0,"y":260.0,"width":150.0,
     "height":100.0},
    {"id":"tb","type":"table","tableRows":2,"tableCols":2,"x":390.0,"y":260.0,"width":150.0,"height":100.0}]})";

const char *kinds[] = {"text", "barcode", "qrcode", "time", "serial_number", "image", "sticker", "shape", "table"};

// The first gap in a vertical box layout, in the layouts nested in it and in those of the widgets it holds (the
// form's sections, not the controls inside them), wider than its spacing (and the fixed spaces between the
// parts); an empty text when there is none.
QString firstGapInColumns(QLayout *layout, int widgetDepth = 0)
{
    if (!layout)
        return {};
    auto *box = qobject_cast<QBoxLayout *>(layout);
    const bool column = box && box->direction() == QBoxLayout::TopToBottom;
    int previousBottom = -1;
    int allowed = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() && !item->widget()->isVisible())
            continue;
        const QString gap = item->layout() ? firstGapInColumns(item->layout(), widgetDepth)
                            : widgetDepth < 1 && item->widget()
                                ? firstGapInColumns(item->widget()->layout(), widgetDepth + 1)
                                : QString();
        if (!gap.isEmpty())
            return gap;
        if (!column)
            continue;
        if (QSpacerItem *spacer = item->spacerItem()) {
            // A fixed space is meant; a stretch may take what the column has to spare only after its last part.
            if (spacer->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
                allowed += spacer->geometry().height() + box->spacing();
            continue;
        }
        const QRect part = item->geometry();
        const QString name =
            item->widget() ? QString::fromLatin1(item->widget()->metaObject()->className()) : QStringLiteral("a row");
        // A part stretched past its own height shows the gap inside it.
        if (part.height() > std::max(item->sizeHint().height(), item->minimumSize().height()))
            return QStringLiteral("%1 stretched from %2 to %3 px")
                .arg(name)
                .arg(item->sizeHint().height())
                .arg(part.height());
        if (previousBottom >= 0 && part.top() - previousBottom - 1 > allowed + box->spacing()) {
            return QStringLiteral("%1 px above %2").arg(part.top() - previousBottom - 1).arg(name);
        }
        previousBottom = part.bottom();
        allowed = 0;
    }
    return {};
}

} // namespace

// Every element form of the properties panel keeps its rows together at the top, whatever height the panel has.
class TestPanelFormsPackedInWindow : public LabelTabWindowTest {
    Q_OBJECT
public:
    TestPanelFormsPackedInWindow() : LabelTabWindowTest(QStringLiteral("Kinds.qbl"), labelFile) {}

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    void init() { openTab(); }
    void cleanup() { closeTab(); }

    void rowsArePackedAtTheTop_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("index");
        for (const QSize size : {QSize(1280, 800), QSize(1600, 1000)}) {
            for (int index = 0; index < int(std::size(kinds)); ++index) {
                const QByteArray name = QByteArray(kinds[index]) + " at " + QByteArray::number(size.width());
                QTest::newRow(name.constData()) << size << index;
            }
        }
    }

    void rowsArePackedAtTheTop()
    {
        QFETCH(QSize, window);
        QFETCH(int, index);
        _window->resize(window);
        QTRY_COMPARE(_window->size(), window);
        clickElement(index);
        QWidget *form = page().propertiesPanel().form();
        QTRY_VERIFY(form && !page().propertiesPanel().labelSettingsForm());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *scroll = form->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // Every column of the form, nested ones included: each part under the last one by the spacing at most,
        // and by the fixed spaces put between them.
        const QString gap = firstGapInColumns(scroll->widget()->layout());
        QVERIFY2(gap.isEmpty(), qPrintable(gap));
        screenshot(*_window, QStringLiteral("panel_%1_%2").arg(QLatin1String(kinds[index])).arg(window.width()));
    }
};

QEMBRA_TEST_MAIN(TestPanelFormsPackedInWindow)
#include "test_panel_forms_packed_in_window.moc"
