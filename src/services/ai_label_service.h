#pragma once

#include "model/label_json.h"
#include "services/http_exchange.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct AiGenerateRequest {
    bool deepThinking = false;
    QString description;                  // for a continuation, the new text only
    std::optional<Json> existingElements; // sent when a non-empty list
    std::optional<QString> lastPrompt;    // sent when not empty
    std::optional<double> paperHeight;    // millimetres
    std::optional<double> paperWidth;
};

// How a generation ended: a payload, no payload (the service answered with another code or without
// one), an error with its message, a cancellation through the caller's handle, or an answer that its
// receiver could not use, with the reason to show.
struct AiGenerateResult {
    std::optional<Json> payload;
    std::optional<QString> error; // the reason; the view that shows it says that generating failed
    bool cancelled = false;
    std::optional<QString> unused = {}; // for example: the label's tab was closed meanwhile
};

// A generation that ended with an error: the message is the reason.
AiGenerateResult aiLabelFailure(const QString &reason);

// Asks the AI generation service for a whole label from a description, authorised by its access key.
class AILabelService {
public:
    static void generate(const AiGenerateRequest &request, RequestCancellation *cancellation, QObject *context,
                         std::function<void(const AiGenerateResult &)> done);
};
