#pragma once

#include <QSize>
#include <QString>

#include <exception>

#include <stdexcept>

// A label picture, PNG, JPEG or PDF could not be made or written. The message names the step that
// failed ("png", "jpeg", "pdf", "picture", "write"); callers turn it into their toast.
class LabelExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The label's picture was refused: larger than a picture may be, or than the memory for its bands. Its message is a
// sentence in the user's language naming the label and the reason, which the console and the failure's toast say.
class LabelPictureRefused : public LabelExportError {
public:
    enum class Reason { sideTooLong, tooManyPixels, noMemoryForBand };
    // `width` × `height` is the picture's (a band's, for noMemoryForBand) in pixels; `limit` the side or the
    // megapixels allowed.
    LabelPictureRefused(Reason reason, double width, double height, qint64 limit = 0);

protected:
    // A refusal that says its own sentence.
    explicit LabelPictureRefused(const std::string &sentence) : LabelExportError(sentence) {}
};

// A picture the label shows is too large to hold for the export or print: refused with a sentence naming the element
// that shows it (or the label's background), the picture's size and the limit it is past, rather than printed with a
// broken mark where it belongs.
class LabelShownPictureTooLarge : public LabelPictureRefused {
public:
    // `element` is the element's position in the label's list, counted from 1 (0: the label's background); `name`
    // the picture's file name, or empty for one without (an embedded picture); `alone`: past the limit by itself, else
    // beside the pictures the open labels keep.
    LabelShownPictureTooLarge(int element, const QString &name, const QSize &pixels, qint64 bytes, qint64 limitBytes,
                              bool alone);
};

// What a failed export or print says: the console's text (the error's own), and the toast's (the failure's
// translation key, followed by the sentence where the label's picture was refused).
struct LabelFailureMessage {
    QString console;
    QString toast;
};
LabelFailureMessage labelFailureMessage(const QString &failureKey, const std::exception &error);
