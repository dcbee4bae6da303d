// Opens one label file in the main window as a start with that file does, and prints how long the window's
// thread left a 10 ms timer unanswered, from the window's first frame until the label is drawn with every
// picture and text:
//   bench_open_label label.qbl
// prints one line "longest stall N ms". Run it on a real X server (QT_QPA_PLATFORM=xcb) or offscreen.
//   bench_open_label --make-pictures big_pictures.qbl   eight embedded 7900 × 7900 px pictures
//   bench_open_label --make-two-pictures two.qbl        two of them, which the picture budget holds
//   bench_open_label --make-text big_text.qbl           one text element of 5 MB
//   bench_open_label --make-hostile folder              the crafted labels that once froze the window
// write the labels the figures of the README are taken with. A label the program refuses to open ends the run
// once its message is shown.

#include "app/qembra_application.h"
#include "canvas/canvas_area_widget.h"
#include "elements/label_image_content.h"
#include "elements/label_picture_store.h"
#include "model/home_provider.h"
#include "model/label_json.h"
#include "platform/assets.h"
#include "platform/drawing_threads.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

constexpr int tickMs = 10;
constexpr qint64 givingUpMs = 180'000;

// Watches the window from its first frame: the timer's longest silence, and whether the label's canvas has
// been painted since the last picture settled.
class StallWatch : public QObject {
public:
    explicit StallWatch(QBDesktopHomePage &window) : _window(window)
    {
        _ticks.setInterval(tickMs);
        _ticks.setTimerType(Qt::PreciseTimer);
        connect(&_ticks, &QTimer::timeout, this, &StallWatch::tick);
        connect(&window, &QBDesktopHomePage::filesOpened, this, [this] {
            _opened = true;
            // Refused: no tab beside the home tab, and its message is shown.
            _refused = homePageViewModelProvider().read()->value().size() < 2;
        });
        connect(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled, this,
                [this] { _paintedSinceSettled = false; });
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (watched == &_window && !_since.isValid()) {
                _since.start();
                _last = 0;
                _ticks.start();
            } else if (watched == _canvas) {
                _paintedSinceSettled = true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void tick()
    {
        const qint64 now = _since.elapsed();
        _longest = std::max(_longest, now - _last - tickMs);
        _last = now;
        if (_refused) {
            finish(0);
            return;
        }
        if (_opened && !_canvas) {
            // The label's canvas is the newest one: the tab just opened.
            const QList<CanvasAreaWidget *> canvases = _window.findChildren<CanvasAreaWidget *>();
            if (!canvases.isEmpty()) {
                _canvas = canvases.last();
                _canvas->installEventFilter(this);
                _paintedSinceSettled = false;
                _canvas->update();
            }
        }
        if (_canvas && _paintedSinceSettled && labelPicturesSettled())
            finish(0);
        else if (now > givingUpMs)
            finish(1);
    }

    void finish(int code)
    {
        if (code == 0)
            std::printf("longest stall %lld ms%s\n", static_cast<long long>(std::max<qint64>(_longest, 0)),
                        _refused ? " (the label was refused)" : "");
        else
            std::fprintf(stderr, "the label was not drawn within %lld s\n", givingUpMs / 1000);
        std::fflush(stdout);
        _ticks.stop();
        QCoreApplication::exit(code);
    }

    QBDesktopHomePage &_window;
    QTimer _ticks;
    QElapsedTimer _since;
    qint64 _last = 0;
    qint64 _longest = 0;
    bool _opened = false;
    bool _refused = false;
    QWidget *_canvas = nullptr;
    bool _paintedSinceSettled = false;
};

// A picture of the given side in soft bands of colour, as a PNG data address.
std::string bandedPictureAddress(int side, int hue)
{
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        const QRgb colour = QColor::fromHsv(hue, 80 + (y * 170 / side), 255 - (y * 90 / side)).rgb();
        std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)), side, colour);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64().toStdString();
}

Json bigPicturesLabel(int count)
{
    Json label = decodeLabelJson(R"({"width":100.0,"height":150.0,"elements":[]})");
    for (int i = 0; i < count; ++i) {
        Json element = decodeLabelJson(R"({"type":"image","width":700.0,"height":500.0})");
        element["id"] = "picture-" + std::to_string(i);
        element["x"] = 50.0 + 750.0 * (i % 2);
        element["y"] = 50.0 + 550.0 * (i / 2);
        element["imagePath"] = bandedPictureAddress(7900, i * 45);
        label["elements"].push_back(element);
    }
    return label;
}

Json bigTextLabel()
{
    std::string text;
    for (int line = 0; text.size() < 5'000'000; ++line)
        text += "Line " + std::to_string(line) + " of a text far longer than its box, as a pasted log would be\n";
    Json label = decodeLabelJson(R"({"width":100.0,"height":150.0,"elements":[
        {"id":"text","type":"text","x":50.0,"y":50.0,"width":1200.0,"height":600.0,"fontSize":28.0}]})");
    label["elements"][0]["content"] = text;
    return label;
}

int writeLabel(const QString &path, const Json &label)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(encodeLabelJson(label))) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// An element of the given type in a 600 × 300 px box with the given keys.
Json hostileElement(const char *type, const Json &keys)
{
    Json element = decodeLabelJson(R"({"x":30.0,"y":30.0,"width":600.0,"height":300.0})");
    element["id"] = std::string(type) + "-1";
    element["type"] = type;
    for (const auto &[key, value] : keys.items())
        element[key] = value;
    return element;
}

// A 100 × 150 mm label of the element list.
Json labelOf(Json elements)
{
    Json label = decodeLabelJson(R"({"width":100.0,"height":150.0})");
    label["elements"] = std::move(elements);
    return label;
}

// A label of the one element: its list is an array of it (a braced Json of one Json would be a copy of it).
Json labelOfOne(Json element)
{
    return labelOf(Json::array({std::move(element)}));
}

// The labels that once froze the window or the export tool, at full size, and a FIFO nobody writes to that the
// SVG pictures among them name.
int writeHostileLabels(const QString &folder)
{
    QDir().mkpath(folder);
    const QString fifo = QDir(folder).absoluteFilePath(QStringLiteral("fifo"));
    QFile::remove(fifo);
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(fifo));
        return 1;
    }
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                            R"(width="100" height="100"><rect width="100" height="100" fill="green"/>)"
                            R"(<image xlink:href=")"
                            + fifo.toStdString() + R"(" width="50" height="50"/></svg>)";
    QFile beside(QDir(folder).filePath(QStringLiteral("beside.svg")));
    if (!beside.open(QIODevice::WriteOnly) || beside.write(svg.data(), qint64(svg.size())) < 0)
        return 1;
    const auto picture = [](const std::string &path) { return hostileElement("image", {{"imagePath", path}}); };
    std::string text;
    while (text.size() < 1'000'000)
        text += "Line of a long vertical text, ";
    const Json cell = std::string(300, 'c');
    Json table = hostileElement("table", {{"width", 1400.0},
                                          {"height", 2200.0},
                                          {"tableRows", 99},
                                          {"tableCols", 99},
                                          {"fontSize", 9.0},
                                          {"lineSpacing", -8.99999}});
    table["tableCellContents"] = Json::array();
    for (int row = 0; row < 99; ++row)
        table["tableCellContents"].push_back(Json::array());
    for (Json &row : table["tableCellContents"])
        for (int column = 0; column < 99; ++column)
            row.push_back(cell);
    Json pictures = Json::array();
    for (int i = 0; i < 160; ++i) {
        Json element = hostileElement("image", {{"imagePath", bandedPictureAddress(1000, (i * 7) % 360)}});
        element["id"] = "picture-" + std::to_string(i);
        element["x"] = 10.0 + 70.0 * (i % 20);
        element["y"] = 10.0 + 70.0 * (i / 20);
        element["width"] = element["height"] = 60.0;
        pictures.push_back(std::move(element));
    }
    Json list = Json::array();
    for (int i = 0; i < 1'000'000; ++i) {
        Json element = decodeLabelJson(R"({"type":"none","x":0.0})");
        element["id"] = std::to_string(i);
        list.push_back(std::move(element));
    }
    const std::pair<const char *, Json> labels[] = {
        {"svg_naming_a_fifo.qbl",
         labelOfOne(picture("data:image/svg+xml;base64," + QByteArray::fromStdString(svg).toBase64().toStdString()))},
        {"svg_file_naming_a_fifo.qbl", labelOfOne(picture("beside.svg"))},
        {"list_of_a_million_elements.qbl", labelOf(std::move(list))},
        {"aztec_of_200_kb.qbl",
         labelOfOne(hostileElement(
             "qrcode", {{"qrCodeType", "aztec"}, {"content", std::string(200'000, 'A')}, {"textPosition", "none"}}))},
        {"reversed_text_of_1_mb.qbl", labelOfOne(hostileElement("text", {{"textReversed", true}, {"content", text}}))},
        {"negative_spacing_text_of_1_mb.qbl",
         labelOfOne(hostileElement("text", {{"fontSize", 14.0}, {"lineSpacing", -13.9999}, {"content", text}}))},
        {"negative_spacing_table.qbl", labelOfOne(table)},
        {"spread_caption_of_300_kb.qbl",
         labelOfOne(hostileElement("barcode", {{"textAlign", 3}, {"content", std::string(300'000, 'x')}}))},
        {"pictures_160_of_1_mp.qbl", labelOf(std::move(pictures))},
    };
    for (const auto &[name, label] : labels)
        if (writeLabel(QDir(folder).filePath(QLatin1String(name)), label) != 0)
            return 1;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    QApplication::setApplicationName(QStringLiteral("Qembra"));
    QApplication::setOrganizationName(QStringLiteral("Qembra"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--make-pictures"))
        return writeLabel(arguments[2], bigPicturesLabel(8));
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--make-two-pictures"))
        return writeLabel(arguments[2], bigPicturesLabel(2));
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--make-text"))
        return writeLabel(arguments[2], bigTextLabel());
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--make-hostile"))
        return writeHostileLabels(arguments[2]);
    if (arguments.size() != 2 || !arguments[1].endsWith(QLatin1String(".qbl"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "usage: bench_open_label label.qbl | --make-pictures out.qbl | --make-two-pictures out.qbl"
                             " | --make-text out.qbl | --make-hostile folder\n");
        return 2;
    }
    if (const std::optional<QString> missing = assetsNotFound())
        std::fprintf(stderr, "%s\n", qPrintable(*missing));
    // A private instance folder, so that a running Qembra does not take this start over.
    QTemporaryDir instanceFolder;
    const QString label = QFileInfo(arguments[1]).absoluteFilePath();
    const std::unique_ptr<QembraSession> session =
        startQembra({arguments[0], label}, instanceChannelIn(instanceFolder.path()));
    if (!session)
        return 1;
    StallWatch watch(*session->window);
    const int code = application.exec();
    // The pictures of the label are hundreds of megabytes: the process ends without freeing them one by one.
    instanceFolder.remove();
    std::_Exit(code);
}
