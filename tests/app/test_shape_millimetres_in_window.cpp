#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"
#include "forms/form_number_input.h"
#include "forms/shape_label_settings_form.h"
#include "forms/shape_stepper_field.h"
#include "model/home_provider.h"
#include "model/map_readers.h"
#include "print/label_export_files.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

using Field = ShapeLabelSettingsForm::Field;

constexpr double labelWidthMm = 60;
// One dot of a 300 dpi printer.
constexpr double oneDotMm = 25.4 / 300;

// A line in the left half and a filled rectangle without an outline in the right half of a 60 × 40 mm label
// whose elements were laid out at `fit`; positions and sizes in millimetres, written as canvas pixels.
QByteArray labelAtFit(double fit)
{
    const double px = 15 * fit;
    return QStringLiteral(R"({"width":60.0,"height":40.0,"_editorFitScale":%1,"_editorFitScaleW":%1,
        "_editorFitScaleH":%1,"elements":[
        {"id":"l","type":"shape","shapeType":"line","strokeColor":"000000","strokeWidth":%2,
         "x":%3,"y":%4,"width":%5,"height":%6},
        {"id":"r","type":"shape","shapeType":"rect","fillMode":"fill","x":%7,"y":%4,"width":%8,"height":%8}]})")
        .arg(fit)
        .arg(2.0)
        .arg(4 * px)
        .arg(10 * px)
        .arg(20 * px + 16)
        .arg(4 * px + 16)
        .arg(34 * px)
        .arg(20 * px + 16)
        .toUtf8();
}

// Black on the white label: how much of the pixel the shapes cover.
double coverage(const QImage &picture, int x, int y)
{
    return 1 - qGray(picture.pixel(x, y)) / 255.0;
}

bool dark(const QImage &picture, int x, int y)
{
    return picture.rect().contains(x, y) && coverage(picture, x, y) >= 0.5;
}

// The dark run through a point of the picture, down or across, in pixels.
int darkRun(const QImage &picture, QPoint through, bool vertical)
{
    const QPoint step = vertical ? QPoint(0, 1) : QPoint(1, 0);
    int run = dark(picture, through.x(), through.y()) ? 1 : 0;
    if (!run)
        return 0;
    for (QPoint p = through - step; dark(picture, p.x(), p.y()); p -= step)
        ++run;
    for (QPoint p = through + step; dark(picture, p.x(), p.y()); p += step)
        ++run;
    return run;
}

// The unfilled area, in square pixels, of the `side` × `side` square whose top-left corner is `corner`: the
// darkness of each pixel counts as the part of it that is filled, and the pixels the square only partly covers
// are taken from the whole pixels less the strips outside it.
double unfilledAreaAt(const QImage &picture, QPointF corner, int side)
{
    const int left = int(std::floor(corner.x()));
    const int top = int(std::floor(corner.y()));
    double unfilled = 0;
    for (int y = top; y < top + side + 1; ++y)
        for (int x = left; x < left + side + 1; ++x)
            unfilled += 1 - coverage(picture, x, y);
    const double outsideX = corner.x() - left;
    const double outsideY = corner.y() - top;
    const double whole = side + 1;
    // Outside the square: the strips left of and above it, which the fill does not reach, and the far strips
    // right of and below it, which it fills.
    return unfilled - (outsideX * whole + outsideY * whole - outsideX * outsideY);
}

// The middle row of the dark run in a column, from `from` down.
int middleOfRunDown(const QImage &picture, int x, int from)
{
    int y = from;
    while (y < picture.height() && !dark(picture, x, y))
        ++y;
    return y + darkRun(picture, QPoint(x, y), true) / 2;
}

} // namespace

// The millimetre fields of the shape form mean millimetres on paper: typed with the keyboard into the main
// window's properties panel, stored as canvas pixels at the label's fit, and measured in the exported PNG.
class TestShapeMillimetresInWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QBDesktopHomePage> _window;
    QTemporaryDir _folder;

    QBLabelPage &page() const { return *selectedLabelPage(*_window); }
    static Json stored() { return *homePageViewModelProvider().read()->getSelectPage()->data; }

    void typeIntoField(QLineEdit *field, const QString &text) const
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(_window->windowHandle(), Qt::Key_End);
        for (qsizetype i = field->text().size(); i > 0; --i)
            QTest::keyClick(_window->windowHandle(), Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(_window->windowHandle(), c.toLatin1());
        // Enter leaves the field, which reports it.
        QTest::keyClick(_window->windowHandle(), Qt::Key_Return);
    }

private Q_SLOTS:
    void cleanup()
    {
        _window.reset();
        resetTabs();
    }

    void typedMillimetresPrintAsTyped_data()
    {
        QTest::addColumn<double>("fit");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        for (const double fit : {1.0, 0.78, 0.5}) {
            const QByteArray at = " at fit " + QByteArray::number(fit);
            QTest::newRow("stroke width" + at) << fit << int(Field::strokeWidth) << "0.5";
            QTest::newRow("corner radius" + at) << fit << int(Field::cornerRadius) << "3";
            QTest::newRow("line length" + at) << fit << int(Field::length) << "25";
        }
    }

    void typedMillimetresPrintAsTyped()
    {
        QFETCH(double, fit);
        QFETCH(int, field);
        QFETCH(QString, typed);
        const double millimetres = typed.toDouble();
        const double pxPerMm = 15 * fit;
        _window = showFreshMainWindow();
        QVERIFY(_window);
        QVERIFY(
            openLabelFiles(*_window, {writeLabelFile(_folder.path(), QStringLiteral("Shapes.qbl"), labelAtFit(fit))}));
        const int index = field == Field::cornerRadius ? 1 : 0;
        clickElementMiddle(page().canvas(), stored()["elements"][index]);
        auto *form = qobject_cast<ShapeLabelSettingsForm *>(page().propertiesPanel().form());
        QVERIFY(form);
        QVERIFY(form->field(Field(field)));
        typeIntoField(form->field(Field(field))->input()->input(), typed);

        // Stored as canvas pixels at the label's fit.
        const Json element = stored()["elements"][index];
        const double strokePx = readNumber(element, "strokeWidth", 2);
        if (field == Field::strokeWidth)
            QVERIFY(std::abs(strokePx - millimetres * pxPerMm) < 1e-9);
        else if (field == Field::cornerRadius)
            QVERIFY(std::abs(element["cornerRadius"].get<double>() - millimetres * pxPerMm) < 1e-9);
        else
            QVERIFY(std::abs(element["width"].get<double>() - (millimetres * pxPerMm + 16)) < 1e-9);

        // On paper: the exported picture, measured.
        QImage picture;
        QVERIFY(picture.loadFromData(buildLabelExportBytes(stored(), LabelExportFormat::Png), "PNG"));
        const double pixelsPerMm = picture.width() / labelWidthMm;
        const auto toPicture = [&](double mm) { return int(std::lround(mm * pixelsPerMm)); };
        // The shapes are drawn 8 canvas pixels inside their boxes.
        const double insetMm = 8 / pxPerMm;
        double measured = 0;
        if (field == Field::cornerRadius) {
            // A corner rounded by R leaves R² (1 − π/4) of the square at the rectangle's corner unfilled.
            const QPointF corner((34 + insetMm) * pixelsPerMm, (10 + insetMm) * pixelsPerMm);
            measured =
                std::sqrt(unfilledAreaAt(picture, corner, toPicture(2 * millimetres)) / (1 - std::numbers::pi / 4))
                / pixelsPerMm;
        } else {
            const int middleX = toPicture(4 + (element["width"].get<double>() / 2) / pxPerMm);
            const int lineY = middleOfRunDown(picture, middleX, toPicture(10));
            if (field == Field::strokeWidth) {
                measured = darkRun(picture, QPoint(middleX, lineY), true) / pixelsPerMm;
            } else {
                // The round caps add half the stroke at each end.
                measured = darkRun(picture, QPoint(middleX, lineY), false) / pixelsPerMm - strokePx / pxPerMm;
            }
        }
        QVERIFY2(std::abs(measured - millimetres) <= oneDotMm,
                 qPrintable(QStringLiteral("typed %1 mm, printed %2 mm").arg(millimetres).arg(measured)));
    }

    // What the fields show is the stored pixels in millimetres at the label's fit.
    void storedPixelsShowAsMillimetres()
    {
        _window = showFreshMainWindow();
        QVERIFY(_window);
        QVERIFY(
            openLabelFiles(*_window, {writeLabelFile(_folder.path(), QStringLiteral("Shapes.qbl"), labelAtFit(0.78))}));
        clickElementMiddle(page().canvas(), stored()["elements"][0]);
        auto *form = qobject_cast<ShapeLabelSettingsForm *>(page().propertiesPanel().form());
        QVERIFY(form);
        // 2 px at 11.7 px a millimetre, and a 20 mm line.
        QCOMPARE(form->field(Field::strokeWidth)->input()->text(), QStringLiteral("0.17"));
        QCOMPARE(form->field(Field::length)->input()->text(), QStringLiteral("20"));
        // Leaving the stroke width as it shows keeps the stored 2 px.
        QLineEdit *stroke = form->field(Field::strokeWidth)->input()->input();
        QTest::mouseClick(stroke, Qt::LeftButton);
        QTRY_VERIFY(stroke->hasFocus());
        QTest::keyClick(_window->windowHandle(), Qt::Key_Return);
        QCOMPARE(stored()["elements"][0]["strokeWidth"], Json(2.0));
    }
};

QEMBRA_TEST_MAIN(TestShapeMillimetresInWindow)
#include "test_shape_millimetres_in_window.moc"
