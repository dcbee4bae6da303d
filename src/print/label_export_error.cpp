/*
 * Builds the sentences that label export and print refusals carry. Each constructor picks a
 * translation key from a reason or fault, fills in numbers and names, and hands the finished text
 * to its base class, so the wording is settled when the exception is made. labelFailureMessage
 * later reads that text back and decides by the exception's type whether the toast shows it.
 */
#include "print/label_export_error.h"

#include "model/code_symbology.h"
#include "platform/translations.h"

namespace {

std::string refusalSentence(LabelPictureRefused::Reason reason, double width, double height, qint64 limit)
{
    const auto key = [reason] {
        switch (reason) {
        case LabelPictureRefused::Reason::sideTooLong: return QStringLiteral("export_picture_side_too_long");
        case LabelPictureRefused::Reason::tooManyPixels: return QStringLiteral("export_picture_too_many_pixels");
        // Leaves the switch for the shared return below, which also answers a value outside the
        // enum.
        case LabelPictureRefused::Reason::noMemoryForBand: break;
        }
        return QStringLiteral("export_picture_no_memory");
    };
    // Plain digits without decimals: the default format would turn 1234567 into 1.23457e+06.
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

QString unreadableKey(PictureReadFault fault)
{
    switch (fault) {
    case PictureReadFault::NoFile: return QStringLiteral("picture_not_drawn_no_file");
    case PictureReadFault::NotAFile: return QStringLiteral("picture_not_drawn_not_a_file");
    case PictureReadFault::CannotOpen: return QStringLiteral("picture_not_drawn_cannot_open");
    case PictureReadFault::NotAPicture: return QStringLiteral("picture_not_drawn_not_a_picture");
    case PictureReadFault::DocumentTooLarge: return QStringLiteral("picture_not_drawn_document_too_large");
    case PictureReadFault::NoSize: return QStringLiteral("picture_not_drawn_no_size");
    case PictureReadFault::PastDecodeLimit: return QStringLiteral("picture_not_drawn_past_decode_limit");
    // A failure marked unreadable but carrying no fault still needs a sentence, so None is worded
    // as damaged.
    case PictureReadFault::None:
    case PictureReadFault::Damaged: break;
    }
    return QStringLiteral("picture_not_drawn_damaged");
}

QString pictureNotDrawnKey(const LabelPictureFailure &why)
{
    switch (why.reason) {
    // Only here does the fault decide the wording; the reasons below have their own keys and
    // ignore it.
    case LabelPictureFailure::Reason::Unreadable: break;
    case LabelPictureFailure::Reason::NoRoom: return QStringLiteral("picture_not_drawn_no_room");
    case LabelPictureFailure::Reason::NotDownloaded: return QStringLiteral("picture_not_drawn_not_downloaded");
    case LabelPictureFailure::Reason::NotLoadedInTime: return QStringLiteral("picture_not_drawn_not_loaded_in_time");
    case LabelPictureFailure::Reason::Held: return QStringLiteral("picture_not_drawn_held");
    }
    return unreadableKey(why.fault);
}

std::string notDrawnSentence(const QString &shown, const QString &why)
{
    return trKey(QStringLiteral("export_shown_not_drawn"), {{QStringLiteral("shown"), shown}, {QStringLiteral("why"), why}})
        .toStdString();
}

// Composed from the inside out: which picture, its size if known, the reason around that size,
// then the whole. Element 3 named logo.png gives the text for element 3 followed by " (logo.png)";
// element 0 takes the background's text.
std::string pictureSentence(int element, const QString &name, const LabelPictureFailure &why)
{
    const QString picture = element > 0 ? trKey(QStringLiteral("export_picture_of_element"),
                                                 {{QStringLiteral("number"), element}})
                                        : trKey(QStringLiteral("export_picture_of_background"));
    // An unset QSize is invalid, so a picture whose size was never learned contributes empty text
    // instead of -1 by -1.
    const QString size = why.size.isValid() ? trKey(QStringLiteral("export_picture_pixels"),
                                                    {{QStringLiteral("width"), why.size.width()},
                                                     {QStringLiteral("height"), why.size.height()}})
                                            : QString();
    const QString reason = trKey(pictureNotDrawnKey(why),
                                 {{QStringLiteral("size"), size},
                                  {QStringLiteral("megabytes"), pictureMegabytesRoundedUp(why.bytes)},
                                  {QStringLiteral("others"), pictureMegabytesNearest(why.othersBytes)},
                                  {QStringLiteral("limit"), pictureMegabytesNearest(double(why.limitBytes))},
                                  {QStringLiteral("seconds"), why.limitSeconds}});
    // An embedded picture has no name, and the brackets go with it.
    return notDrawnSentence(name.isEmpty() ? picture : picture + QStringLiteral(" (") + name + ')', reason);
}

// Joins the element's side, its symbology and position, with the generator's side, its refusal
// kind and own words. Nothing here checks that the answer is a refusal, so callers must pass only
// one that is.
std::string codeSentence(int element, const LabelCodeLookedAt &looked, const LabelSymbolResult &refused)
{
    const QString code = trKey(QStringLiteral("export_code_of_element"),
                               {{QStringLiteral("symbology"),
                                 QString::fromLatin1(symbologyTraits(looked.symbol.symbology).shownName)},
                                {QStringLiteral("number"), element}});
    const auto key = [&refused] {
        switch (refused.refusalKind) {
        case LabelSymbolRefusal::NoData: return QStringLiteral("code_not_encoded_no_data");
        case LabelSymbolRefusal::PastLargestSymbol: return QStringLiteral("code_not_encoded_past_largest_symbol");
        case LabelSymbolRefusal::EncoderRefused: break;
        }
        return QStringLiteral("code_not_encoded_refused");
    };
    return notDrawnSentence(code, trKey(key(), {{QStringLiteral("count"), qlonglong(looked.data.size())},
                                                {QStringLiteral("words"), refused.refusal}}));
}

} // namespace

LabelShownPictureNotDrawn::LabelShownPictureNotDrawn(int element, const QString &name, const LabelPictureFailure &why)
    : LabelPictureRefused(pictureSentence(element, name, why))
{
}

LabelShownCodeNotEncoded::LabelShownCodeNotEncoded(int element, const LabelCodeLookedAt &code,
                                                   const LabelSymbolResult &refused)
    : LabelPictureRefused(codeSentence(element, code, refused))
{
}

// Takes any std::exception, and its text reaches the console whatever its type. what() is decoded
// as UTF-8 because toStdString encoded the sentences so.
LabelFailureMessage labelFailureMessage(const QString &failureKey, const std::exception &error)
{
    const QString said = QString::fromUtf8(error.what());
    // Matches the shown-picture and shown-code refusals too, as they derive from
    // LabelPictureRefused. A plain LabelExportError carries a step name such as "write", so its
    // toast is the translated failure alone.
    if (!dynamic_cast<const LabelPictureRefused *>(&error))
        return {said, trKey(failureKey)};
    return {said, trKey(QStringLiteral("failure_with_reason"),
                        {{QStringLiteral("failure"), trKey(failureKey)}, {QStringLiteral("reason"), said}})};
}
