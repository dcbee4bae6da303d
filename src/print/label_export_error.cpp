#include "print/label_export_error.h"

#include "platform/translations.h"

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

LabelFailureMessage labelFailureMessage(const QString &failureKey, const std::exception &error)
{
    const QString said = QString::fromUtf8(error.what());
    if (!dynamic_cast<const LabelPictureRefused *>(&error))
        return {said, trKey(failureKey)};
    return {said, trKey(QStringLiteral("failure_with_reason"),
                        {{QStringLiteral("failure"), trKey(failureKey)}, {QStringLiteral("reason"), said}})};
}
