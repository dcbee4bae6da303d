/*
 * Finds the PDF that a print job left in a CUPS spool and turns it into the black and white dots a
 * printer would get. The spool is searched for the document, the control file beside it yields the
 * media options, and both can then be fed through the CUPS filters to a raster stream that is
 * decoded page by page. A blank page taken the same way shows which dots come from the filter
 * itself, and the stray dot count leaves those out. Files are handed from filter to filter in
 * temporary folders that vanish on return, so results are images held in memory.
 */
#include "cups_raster.h"

#include "tool_run.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>
#include <cups/raster.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs a CUPS filter as the spooler does (job id, user, title, copies, options, file) with the queue's PPD; its
// output, or nothing when it failed.
QByteArray runFilter(const QString &filter, const QString &input, const QString &ppd, const QString &options)
{
    // The filter finds the PPD through its environment, not its arguments.
    const ToolRun run = runTool(
        QStringLiteral("/usr/lib/cups/filter/") + filter,
        {QStringLiteral("1"), QStringLiteral("qembra"), QStringLiteral("job"), QStringLiteral("1"), options, input},
        {QStringLiteral("PPD=") + ppd});
    return run.succeeded() ? run.output : QByteArray();
}

// Decodes the page whose header was just read. The stream is sequential, so this has to run before
// the next header is read. A null image means an unsupported pixel layout or a row that came up
// short.
QImage pageOf(cups_raster_t *raster, const cups_page_header2_t &header)
{
    const bool oneBit = header.cupsBitsPerPixel == 1 && header.cupsBitsPerColor == 1;
    const bool eightBits = header.cupsBitsPerPixel == 8 && header.cupsBitsPerColor == 8;
    // Colour spaces of one colour: ink (K: set is a dot) or light (W, sW: set is paper).
    const bool ink = header.cupsColorSpace == CUPS_CSPACE_K;
    const bool light = header.cupsColorSpace == CUPS_CSPACE_W || header.cupsColorSpace == CUPS_CSPACE_SW;
    if (!(oneBit || eightBits) || !(ink || light))
        return {};
    QImage page(int(header.cupsWidth), int(header.cupsHeight), QImage::Format_RGB32);
    QByteArray line(int(header.cupsBytesPerLine), '\0');
    for (int y = 0; y < page.height(); ++y) {
        if (cupsRasterReadPixels(raster, reinterpret_cast<unsigned char *>(line.data()), header.cupsBytesPerLine)
            != header.cupsBytesPerLine)
            return {};
        auto *row = reinterpret_cast<QRgb *>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const auto byte = static_cast<unsigned char>(line[oneBit ? x / 8 : x]);
            // One-bit rows hold the leftmost pixel in the highest bit: pixel 10 is in byte 1,
            // shifted right by 5. Stretching the bit to 0 or 255 lets both depths share the
            // threshold of 128.
            const int level = oneBit ? ((byte >> (7 - x % 8)) & 1) * 255 : byte;
            const bool dot = ink ? level >= 128 : level < 128;
            row[x] = dot ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return page;
}

} // namespace

QString spooledJobFile(const QString &title, int waitMs)
{
    const QDir spool(QDir(qEnvironmentVariable("QEMBRA_CUPS_DIR")).filePath(QStringLiteral("spool")));
    QString found;
    // Each job's control file holds its attributes, its name among them; the daemon writes it on its own time.
    const bool seen = QTest::qWaitFor(
        [&] {
            // Control file "c00012" belongs to document "d00012-001". Both the title and the
            // document have to be there; otherwise the next poll looks again, since the daemon may
            // still be writing.
            for (const QString &control : spool.entryList({QStringLiteral("c*")}, QDir::Files)) {
                QFile file(spool.filePath(control));
                const QString document = spool.filePath(QStringLiteral("d%1-001").arg(control.mid(1)));
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains(title.toUtf8())
                    && QFile::exists(document)) {
                    found = document;
                    return true;
                }
            }
            return false;
        },
        waitMs);
    return seen ? found : QString();
}

QString spooledJobMediaOptions(const QString &document)
{
    // The control file beside the document ("d00012-001" → "c00012") holds the job's attributes as an IPP message.
    const QFileInfo file(document);
    const QString control = file.dir().filePath(QLatin1Char('c') + file.fileName().mid(1).section(QLatin1Char('-'), 0, 0));
    cups_file_t *in = cupsFileOpen(QFile::encodeName(control).constData(), "r");
    if (!in)
        return {};
    ipp_t *attributes = ippNew();
    QStringList options;
    // Attributes are looked up only once the whole message has been parsed. With both present the
    // result is in the order of the names here, "media=... PageSize=...", parted by a space.
    if (ippReadIO(in, reinterpret_cast<ipp_iocb_t>(cupsFileRead), 1, nullptr, attributes) == IPP_STATE_DATA) {
        for (const char *name : {"media", "PageSize"}) {
            if (ipp_attribute_t *attribute = ippFindAttribute(attributes, name, IPP_TAG_ZERO)) {
                const char *value = ippGetString(attribute, 0, nullptr);
                if (value)
                    options.append(QStringLiteral("%1=%2").arg(QLatin1String(name), QString::fromUtf8(value)));
            }
        }
    }
    ippDelete(attributes);
    cupsFileClose(in);
    return options.join(QLatin1Char(' '));
}

QImage cupsRasterBlankPage(const QSizeF &points, const QString &ppd, const QString &rasterFilter,
                           const QString &options)
{
    QTemporaryDir folder;
    const QString blank = folder.filePath(QStringLiteral("blank.pdf"));
    {
        // The inner scope ends the painter and then the writer, which completes the PDF before a
        // filter opens it. The painter draws nothing; starting and ending it is enough to produce
        // one empty page.
        QPdfWriter writer(blank);
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
    }
    const QList<QImage> pages = cupsRasterPages(blank, ppd, rasterFilter, options);
    return pages.isEmpty() ? QImage() : pages.first();
}

QList<QImage> cupsRasterPages(const QString &pdf, const QString &ppd, const QString &rasterFilter,
                              const QString &options)
{
    QTemporaryDir folder;
    const QString fitted = folder.filePath(QStringLiteral("fitted.pdf"));
    const QString stream = folder.filePath(QStringLiteral("job.ras"));
    QFile fittedFile(fitted);
    QFile streamFile(stream);
    const QByteArray laid = runFilter(QStringLiteral("pdftopdf"), pdf, ppd, options);
    if (laid.isEmpty() || !fittedFile.open(QIODevice::WriteOnly) || fittedFile.write(laid) != laid.size())
        return {};
    // Closing flushes the bytes to disk, because the next filter is a separate process that opens
    // the file by its path.
    fittedFile.close();
    const QByteArray rasterBytes = runFilter(rasterFilter, fitted, ppd, options);
    if (rasterBytes.isEmpty() || !streamFile.open(QIODevice::WriteOnly)
        || streamFile.write(rasterBytes) != rasterBytes.size())
        return {};
    streamFile.close();
    const int fd = ::open(QFile::encodeName(stream).constData(), O_RDONLY);
    if (fd < 0)
        return {};
    cups_raster_t *raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    QList<QImage> pages;
    cups_page_header2_t header;
    // Each round reads one header and then exactly that page's rows; the loop ends when no further
    // header can be read.
    while (raster && cupsRasterReadHeader2(raster, &header)) {
        QImage page = pageOf(raster, header);
        // One undecodable page discards those before it, so a caller gets the whole job or an
        // empty list.
        if (page.isNull()) {
            pages.clear();
            break;
        }
        // The header gives dots per inch and QImage wants dots per metre: 203 becomes 7992.
        page.setDotsPerMeterX(qRound(header.HWResolution[0] / 0.0254));
        page.setDotsPerMeterY(qRound(header.HWResolution[1] / 0.0254));
        pages.append(page);
    }
    // Closing the raster stream leaves the descriptor open, so it is closed separately.
    if (raster)
        cupsRasterClose(raster);
    ::close(fd);
    return pages;
}

int strayDots(const QImage &page, const QRect &region, const QImage &blank)
{
    // A blank of another size, such as the default null image, masks nothing.
    const bool masked = blank.size() == page.size();
    const auto filtersOwn = [&](int x, int y) { return masked && qGray(blank.pixel(x, y)) < 128; };
    // The first and last rows of the page are left out because they lack a neighbour above or
    // below.
    const QRect inside = region & page.rect().adjusted(0, 1, 0, -1);
    int stray = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb dot = page.pixel(x, y);
            // In a column reading white, white, black, white, white only the black dot counts. A
            // bar two dots thick counts none, as each of its dots matches the other. A neighbour
            // printed by the filter itself never counts as different, so a dot beside one is not
            // stray.
            const auto differs = [&](int ny) { return !filtersOwn(x, ny) && page.pixel(x, ny) != dot; };
            stray += !filtersOwn(x, y) && differs(y - 1) && differs(y + 1);
        }
    return stray;
}
