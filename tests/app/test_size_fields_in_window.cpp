#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "canvas/label_preview_widget.h"
#include "editor/label_toolbar_mm_fields.h"
#include "editor/label_widget_edit_bar.h"
#include "editor/qb_label_page.h"
#include "forms/desktop_action_button.h"
#include "model/element_map.h"
#include "model/home_provider.h"

#include <QLineEdit>
#include <QtTest>

#include <cmath>

namespace {

// A 100 × 70 mm label at fit 1 (15 canvas pixels a millimetre) with a text and a barcode.
const QByteArray labelFile = R"({"width":100.0,"height":70.0,"_editorFitScale":1.0,"elements":[
    {"id":"t","type":"text","content":"Kg 2.40","x":150.0,"y":150.0,"width":300.0,"height":60.0,"fontSize":30.0},
    {"id":"b","type":"barcode","content":"QEMBRA-62","barcodeType":"code128","x":600.0,"y":400.0,
     "width":300.0,"height":120.0}]})";

using Field = LabelToolbarMmField;

QString millimetres(const Json &element, const char *key)
{
    return QString::number(element[key].get<double>() / 15, 'f', 2);
}

} // namespace

// The size and position fields of the top bar follow the selected element through every change of its
// geometry, however it was made, in the main window driven by mouse and keys.
class TestSizeFieldsInWindow : public LabelTabWindowTest {
    Q_OBJECT
public:
    TestSizeFieldsInWindow() : LabelTabWindowTest(QStringLiteral("Fields.qbl"), labelFile) {}

private:
    LabelPreviewWidget &canvas() const { return page().canvas(); }
    QWidget *area() const { return &canvas().canvasArea(); }
    MmSteplineField *field(Field which) const { return page().findChild<LabelToolbarMmGrid *>()->field(which); }
    // The stored element the bars show: the first one selected.
    Json selectedElement() const
    {
        const ElementIdSet ids = page().selectedIdsNotifier().value();
        const Json label = stored();
        const Json *element = ids.isEmpty() ? nullptr : labelElementInLabel(label, ids.first());
        return element ? *element : Json();
    }
    // What the four fields show, and what they ought to show of the stored element.
    QStringList shownFields() const
    {
        return {field(Field::width)->shownText(), field(Field::height)->shownText(), field(Field::x)->shownText(),
                field(Field::y)->shownText()};
    }
    QStringList storedFields() const
    {
        const Json element = selectedElement();
        if (!element.is_object())
            return {};
        return {millimetres(element, "width"), millimetres(element, "height"), millimetres(element, "x"),
                millimetres(element, "y")};
    }

    QPoint areaPoint(QPointF box) const { return canvasAreaPoint(canvas(), box.x(), box.y()); }
    QPointF elementPoint(double alongX, double alongY) const
    {
        const Json element = selectedElement();
        return {element["x"].get<double>() + alongX * element["width"].get<double>(),
                element["y"].get<double>() + alongY * element["height"].get<double>()};
    }
    // Pressed, moved in steps of at most 10 px as a hand would, released.
    void drag(const QList<QPoint> &through) const
    {
        QTest::mousePress(area(), Qt::LeftButton, {}, through.first());
        for (qsizetype i = 1; i < through.size(); ++i) {
            const QPointF from = through.at(i - 1);
            const QPointF to = through.at(i);
            const int steps = std::max(1, int(std::ceil(QLineF(from, to).length() / 10)));
            for (int step = 1; step <= steps; ++step)
                QTest::mouseEvent(QTest::MouseMove, area(), Qt::NoButton, {},
                                  (from + (to - from) * step / steps).toPoint());
        }
        QTest::mouseRelease(area(), Qt::LeftButton, {}, through.last());
    }
    void dragSelection() const
    {
        const QPoint middle = areaPoint(elementPoint(0.5, 0.5));
        drag({middle, middle + QPoint(70, -45)});
    }
    // The rotate handle sits on the top-right corner; it goes a quarter round the element's middle.
    void turnSelection() const
    {
        const QPointF centre = areaPoint(elementPoint(0.5, 0.5));
        const QPointF arm = areaPoint(elementPoint(1, 0)) - centre;
        QList<QPoint> through;
        for (int degrees = 0; degrees <= 90; degrees += 10) {
            const double angle = qDegreesToRadians(double(degrees));
            through << (centre
                        + QPointF(arm.x() * std::cos(angle) - arm.y() * std::sin(angle),
                                  arm.x() * std::sin(angle) + arm.y() * std::cos(angle)))
                           .toPoint();
        }
        drag(through);
    }
    void clickElementBar(LabelWidgetEditType type) const
    {
        DesktopActionButton *button = page().elementBar().toolButton(type);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    void command(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
    {
        keyAtWindow(key, modifiers);
    }

    // One gesture on the selected element, done once the label it makes is stored.
    void perform(const QString &gesture)
    {
        const auto after = [this](const QString &first) {
            perform(first);
            return stored();
        };
        Json before = stored();
        if (gesture == "drag") {
            dragSelection();
        } else if (gesture == "handle resize") {
            const QPoint corner = areaPoint(elementPoint(1, 1));
            drag({corner, corner + QPoint(40, 25)});
        } else if (gesture == "handle turn") {
            turnSelection();
        } else if (gesture == "align left") {
            clickElementBar(LabelWidgetEditType::algin_left);
        } else if (gesture == "undo") {
            before = after(QStringLiteral("drag"));
            command(Qt::Key_Z);
        } else if (gesture == "redo") {
            before = after(QStringLiteral("undo"));
            command(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (gesture == "paste") {
            command(Qt::Key_C);
            command(Qt::Key_V);
        } else if (gesture == "drag, then the X field's up arrow") {
            before = after(QStringLiteral("drag"));
            QTest::mouseClick(field(Field::x)->upArrow(), Qt::LeftButton);
        }
        QTRY_VERIFY(stored() != before);
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    void init() { openTab(); }
    void cleanup() { closeTab(); }

    void theFieldsShowTheStoredGeometryAfterEveryGesture_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("gesture");
        const QStringList gestures{"drag", "handle resize", "handle turn", "align left",
                                   "undo", "redo",          "paste",       "drag, then the X field's up arrow"};
        for (const auto &[index, kind] : {std::pair(0, "text"), std::pair(1, "barcode")}) {
            for (const QString &gesture : gestures)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kind), gesture)))
                    << index << gesture;
        }
    }
    void theFieldsShowTheStoredGeometryAfterEveryGesture()
    {
        QFETCH(int, element);
        QFETCH(QString, gesture);
        clickElement(element);
        QTRY_COMPARE(page().selectedIdsNotifier().value().size(), 1);
        QTRY_COMPARE(shownFields(), storedFields());
        perform(gesture);
        // At the latest once the gesture has ended: the store comes a frame after the canvas shows it.
        QTRY_COMPARE(shownFields(), storedFields());
    }

    void aClickOnTheUnitTypesIntoTheField_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("W") << int(Field::width);
        QTest::newRow("H") << int(Field::height);
        QTest::newRow("X") << int(Field::x);
        QTest::newRow("Y") << int(Field::y);
    }

    // A click on the "mm" of a field gives the keyboard to its value: Ctrl+A then selects the value's digits, not
    // every element, and what is typed is the element's new size or position.
    void aClickOnTheUnitTypesIntoTheField()
    {
        QFETCH(int, which);
        clickElement(0);
        QTRY_COMPARE(page().selectedIdsNotifier().value().size(), 1);
        MmSteplineField *shown = field(Field(which));
        QTest::mouseClick(shown->unit(), Qt::LeftButton);
        QTRY_VERIFY(shown->input()->hasFocus());
        command(Qt::Key_A);
        QCOMPARE(shown->input()->selectedText(), shown->input()->text());
        QCOMPARE(page().selectedIdsNotifier().value().size(), 1);
        typeAtWindow("12");
        keyAtWindow(Qt::Key_Return);
        const char *keys[] = {"width", "height", "x", "y"};
        QTRY_COMPARE(millimetres(selectedElement(), keys[which]), QStringLiteral("12.00"));
    }
};

QEMBRA_TEST_MAIN(TestSizeFieldsInWindow)
#include "test_size_fields_in_window.moc"
