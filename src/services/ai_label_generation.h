#pragma once

#include "model/label_json.h"
#include "services/ai_label_service.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class RequestCancellation;

// One AI generation for a label tab, the same whether it starts from the home or from the editor: what
// it asks for, the completed label it gives, and how the tab's prompt chain grows.

// The request for a tab's label (none: the home's new label, on 40 × 30 mm paper). It continues the label,
// sending its element maps and the stored prompt, when the prompt is not empty and the label has elements.
// Raises LabelDataTypeError when the label's "width", "height" or "elements" is of the wrong kind.
struct AiLabelRequest {
    AiGenerateRequest request;
    bool continues = false;
};
AiLabelRequest aiLabelRequestFor(const std::optional<Json> &label, const QString &storedPrompt, const QString &prompt,
                                 bool deepThinking);

// How a generation ended: the service's result, and with a payload the completed label. A payload that
// does not complete (a value of the wrong kind) ends as an error without a payload.
struct AiLabelAnswer {
    AiGenerateResult result;
    std::optional<Json> label;
};
void generateAiLabel(const AiGenerateRequest &request, RequestCancellation *cancellation, QObject *context,
                     std::function<void(const AiLabelAnswer &)> done);

// A tab's prompt chain after a generation: the new prompt, after the stored one and "。" when there is one.
QString chainedAiPrompt(const QString &storedPrompt, const QString &prompt);
