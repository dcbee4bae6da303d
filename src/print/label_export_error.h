#pragma once

#include "elements/label_code_element.h"
#include "elements/label_picture_failure.h"

#include <QString>

#include <exception>
#include <stdexcept>

// A label picture, PNG, JPEG or PDF could not be made or written. The message names the step that
// failed ("png", "jpeg", "pdf", "picture", "write"); callers turn it into their toast.
class LabelExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The label's picture was refused: larger than a picture may be, or than the memory for its bands, or showing what
// cannot be drawn as the label shows it. Its message is a sentence in the user's language naming the label and the
// reason, which the console and the failure's toast say.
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

// A picture the label shows cannot be drawn for the export or print (unreadable, too large to hold, no room for it,
// not loaded): refused with a sentence naming the element that shows it (or the label's background), the picture's
// file and why, rather than printed with a broken mark where the picture belongs.
class LabelShownPictureNotDrawn : public LabelPictureRefused {
public:
    // `element` is the element's position in the label's list, counted from 1 (0: the label's background); `name`
    // the picture's file name, its web address, or empty for an embedded picture.
    LabelShownPictureNotDrawn(int element, const QString &name, const LabelPictureFailure &why);
};

// A code the label shows whose data its generator refuses: refused with a sentence naming the element, its
// symbology and why, rather than printed with the code's area empty.
class LabelShownCodeNotEncoded : public LabelPictureRefused {
public:
    // `element` is the element's position in the label's list, counted from 1; `refused` the generator's answer.
    LabelShownCodeNotEncoded(int element, const LabelCodeLookedAt &code, const LabelSymbolResult &refused);
};

// What a failed export or print says: the console's text (the error's own), and the toast's (the failure's
// translation key, followed by the sentence where the label's picture was refused).
struct LabelFailureMessage {
    QString console;
    QString toast;
};
LabelFailureMessage labelFailureMessage(const QString &failureKey, const std::exception &error);
