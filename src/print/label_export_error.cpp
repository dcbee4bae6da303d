#include "print/label_export_error.h"

#include "platform/translations.h"

#include <cmath>

namespace {

std::string refusalSentence(LabelPictureRefused::Reason reason, double width, double height, qint64 limit)
{
    const auto key = [reason] {
        switch (reason) {
        case LabelPictureRefused::Reason::sideTooLong: return QStringLiteral("export_picture_side_too_long");
        case LabelPictureRefused::Reason::tooManyPixels: return QStringLiteral("export_picture_too_many_pixels");
        case LabelPictureRefused::Reason::noMemoryForBand: break;
        }
        return QStringLiteral("export_picture_no_memory");
    };
    const auto pixels = [](double count) { return QString::number(count, 'f', 0); };
    return trKey(key(), {{QStringLiteral("width"), pixels(width)},
                         {QStringLiteral("height"), pixels(height)},
                         {QStringLiteral("limit"), limit}})
        .toStdString();
}

} // namespace

LabelPictureRefused::LabelPictureRefused(Reason reason, double width, double height, qint64 limit)
    : LabelExportError(refusalSentence(reason, width, height, limit))
{
}

namespace {

std::string tooLargeSentence(int element, const QString &name, const QSize &pixels, qint64 bytes, qint64 limitBytes,
                             bool alone)
{
    constexpr double megabyte = 1024.0 * 1024.0;
    const QString shown = element > 0 ? trKey(QStringLiteral("export_picture_of_element"),
                                              {{QStringLiteral("number"), element}})
                                      : trKey(QStringLiteral("export_picture_of_background"));
    const QString size = pixels.isValid() ? trKey(QStringLiteral("export_picture_pixels"),
                                                  {{QStringLiteral("width"), pixels.width()},
                                                   {QStringLiteral("height"), pixels.height()}})
                                          : QString();
    return trKey(alone ? QStringLiteral("export_picture_too_large_to_hold")
                       : QStringLiteral("export_picture_past_the_room_left"),
                 {{QStringLiteral("picture"), name.isEmpty() ? shown : shown + QStringLiteral(" (") + name + ')'},
                  {QStringLiteral("size"), size},
                  {QStringLiteral("megabytes"), QString::number(std::ceil(bytes / megabyte), 'f', 0)},
                  {QStringLiteral("limit"), QString::number(limitBytes / megabyte, 'f', 0)}})
        .toStdString();
}

} // namespace

LabelShownPictureTooLarge::LabelShownPictureTooLarge(int element, const QString &name, const QSize &pixels,
                                                     qint64 bytes, qint64 limitBytes, bool alone)
    : LabelPictureRefused(tooLargeSentence(element, name, pixels, bytes, limitBytes, alone))
{
}

LabelFailureMessage labelFailureMessage(const QString &failureKey, const std::exception &error)
{
    const QString said = QString::fromUtf8(error.what());
    if (!dynamic_cast<const LabelPictureRefused *>(&error))
        return {said, trKey(failureKey)};
    return {said, trKey(QStringLiteral("failure_with_reason"),
                        {{QStringLiteral("failure"), trKey(failureKey)}, {QStringLiteral("reason"), said}})};
}
