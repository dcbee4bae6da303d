// What a crafted label costs grows with its size no faster than the size: a list is read in time linear in
// its length, and a text is laid out, a code encoded, only as far as the element's box shows it. Each row takes
// the processor time of one shape at two sizes, 16 times apart, as this thread spends it (a loaded machine
// slows the clock on the wall, not the work): reading grows about 16 times, drawing hardly at all, and neither
// comes near the square (256).

#include "elements/label_element_paint.h"
#include "model/label_json.h"
#include "services/label_file_format.h"
#include "support/test_main.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

#include <time.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr int smallSize = 4'000;
constexpr int sizeRatio = 16;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The processor time of one run, from as many runs as take 30 ms, after one run that warms fonts and caches.
double cpuMsPerRun(const std::function<void()> &action)
{
    action();
    const double start = threadCpuMs();
    int runs = 0;
    do {
        action();
        ++runs;
    } while (threadCpuMs() - start < 30.0 && runs < 1'000);
    return (threadCpuMs() - start) / runs;
}

// Paints an element map into a picture of its box, as the export does.
void paintElement(const Json &element)
{
    QImage picture(640, 480, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paintLabelElement(painter, element, {});
}

Json elementWith(const char *keys, const char *textKey, const std::string &text)
{
    Json element = decodeLabelJson(keys);
    element[textKey] = text;
    return element;
}

// The text of a shape at size n, fresh for every run so that no cache of an earlier run answers.
std::string textOf(int n, int run)
{
    std::string text = std::to_string(run) + " ";
    while (text.size() < std::size_t(n))
        text += "Line of a long text ";
    return text.substr(0, std::size_t(n));
}

// The symbol generator's console line for data it refuses.
void expectRefusal()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[LabelSymbolGenerator\\]")));
}

using Shape = std::function<void(int n, int run)>;

} // namespace

Q_DECLARE_METATYPE(Shape)

class TestHostileGrowth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void costGrowsNoFasterThanTheSize_data()
    {
        QTest::addColumn<Shape>("shape");
        // The most the cost of the larger size may be, against the smaller one's.
        QTest::addColumn<double>("mostGrowth");
        const double linear = 3.0 * sizeRatio;
        const double bounded = 4.0;
        // The list is an element's key, so that the label stays within the elements a label may hold.
        const auto list = [](int n) {
            std::string text = R"({"width":40.0,"height":30.0,"elements":[{"type":"none","list":[)";
            for (int i = 0; i < n; ++i)
                text += i ? ",{}" : "{}";
            return QByteArray::fromStdString(text + "]}]}");
        };
        QTest::newRow("a list of empty maps")
            << Shape([list](int n, int) { QVERIFY(decodeLabelFile(list(n), QStringLiteral("list.qbl")).value); })
            << linear;
        QTest::newRow("Aztec content") << Shape([](int n, int run) {
            if (n > 3832)
                expectRefusal();
            paintElement(elementWith(R"({"type":"qrcode","width":300.0,"height":300.0,"qrCodeType":"aztec",
                                        "textPosition":"none"})",
                                     "content", textOf(n, run)));
        }) << linear; // refused before the encoder, after the content is read
        QTest::newRow("a vertical text") << Shape([](int n, int run) {
            paintElement(elementWith(R"({"type":"text","width":600.0,"height":400.0,"textReversed":true,
                                        "textAlign":1})",
                                     "content", textOf(n, run)));
        }) << bounded;
        QTest::newRow("lines spaced at minus their font size") << Shape([](int n, int run) {
            paintElement(elementWith(R"({"type":"text","width":300.0,"height":100.0,"fontSize":14.0,
                                        "lineSpacing":-13.99999})",
                                     "content", textOf(n, run)));
        }) << bounded;
        QTest::newRow("table cells spaced at minus their font size") << Shape([](int n, int run) {
            Json table = decodeLabelJson(R"({"type":"table","width":300.0,"height":100.0,"tableRows":2,
                                             "tableCols":2,"fontSize":9.0,"lineSpacing":-8.999999})");
            const std::string text = textOf(n, run);
            table["tableCellContents"] = Json::array({Json::array({text, text}), Json::array({text, text})});
            paintElement(table);
        }) << bounded;
        QTest::newRow("a spread caption") << Shape([](int n, int run) {
            expectRefusal(); // Code 128 holds 80 characters: the caption alone is drawn
            paintElement(elementWith(R"({"type":"barcode","width":100.0,"height":60.0,"textAlign":3})", "content",
                                     textOf(n, run)));
        }) << bounded;
    }

    void costGrowsNoFasterThanTheSize()
    {
        QFETCH(Shape, shape);
        QFETCH(double, mostGrowth);
        // The least of three turns each: a core shared with another busy thread slows some turns by half. Every
        // run's text stays fresh across the turns.
        double small = std::numeric_limits<double>::max();
        double large = small;
        int run = 0;
        for (int turn = 0; turn < 3; ++turn) {
            small = std::min(small, cpuMsPerRun([&] { shape(smallSize, ++run); }));
            large = std::min(large, cpuMsPerRun([&] { shape(smallSize * sizeRatio, ++run); }));
        }
        QVERIFY2(large <= mostGrowth * small, qPrintable(QStringLiteral("%1 ms at %2, %3 ms at %4: %5 times")
                                                             .arg(small, 0, 'f', 3)
                                                             .arg(smallSize)
                                                             .arg(large, 0, 'f', 3)
                                                             .arg(smallSize * sizeRatio)
                                                             .arg(large / small, 0, 'f', 1)));
    }
};

QEMBRA_TEST_MAIN(TestHostileGrowth)
#include "test_hostile_growth.moc"
