#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

// The PDF the job whose title begins with `title` was spooled as, kept in the test CUPS daemon's spool (its
// PreserveJobFiles): what a queue's driver gets. Empty when none is there within `waitMs` (0: looked for once, where
// a print already ended without one).
QString spooledJobFile(const QString &title, int waitMs = 60'000);

// The options of the job whose document the spool keeps as `document` that choose its medium ("media" and
// "PageSize"), as the spooler hands them to its filters: "media=100x150mm"; empty when the job names none.
QString spooledJobMediaOptions(const QString &document);

// The job's PDF run through CUPS's filters as a driver of the queue whose PPD is `ppd` gets it, with the job's
// `options`: pdftopdf, then `rasterFilter` ("gstoraster" or "pdftoraster"), each started as the spooler starts it.
// The pages of the raster it wrote, black where the printer prints a dot and white elsewhere, at the resolution of
// the raster's header; none when a filter failed or wrote a raster of another kind than one or eight bits of one
// colour.
QList<QImage> cupsRasterPages(const QString &pdf, const QString &ppd, const QString &rasterFilter,
                              const QString &options = {});

// A white page of `points` run through the same filters: the dots a filter prints on blank paper are its own
// (Debian's pdftoraster dithers pure white to a dot in one cell of sixteen by sixteen), whatever the job.
QImage cupsRasterBlankPage(const QSizeF &points, const QString &ppd, const QString &rasterFilter,
                           const QString &options = {});

// The dots within `region` of a black-and-white page that differ from both the dot above and the dot below: dots a
// rasteriser strewed (its dither over values off black or white) inside what should be whole bars. The dots `blank`
// prints (the filter's own) are not judged, nor judge their neighbours.
int strayDots(const QImage &page, const QRect &region, const QImage &blank = {});
