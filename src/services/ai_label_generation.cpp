/*
 * Turns a tab's label and prompts into a generation request, and the service's result into a
 * completed label. aiLabelRequestFor decides between a fresh start and a continuation,
 * generateAiLabel sends the request and completes the payload before calling done, and
 * chainedAiPrompt gives the text to pass as the stored prompt next time.
 */
#include "services/ai_label_generation.h"

#include "model/ai_label_payload.h"
#include "model/map_readers.h"

namespace {

// A side of the paper: none when absent or null.
std::optional<double> paperSide(const Json &label, const char *key)
{
    const Json *value = findMapValue(label, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        throw LabelDataTypeError(key, "a number");
    return value->get<double>();
}

Json elementMaps(const Json &label)
{
    Json maps = Json::array();
    const Json *elements = findMapValue(label, "elements");
    if (!elements)
        return maps;
    if (!elements->is_array())
        throw LabelDataTypeError("elements", "a list");
    // Entries that are not objects are dropped, so a list holding nothing else counts as empty and
    // the label is not continued.
    for (const Json &entry : *elements) {
        if (entry.is_object())
            maps.push_back(entry);
    }
    return maps;
}

} // namespace

AiLabelRequest aiLabelRequestFor(const std::optional<Json> &label, const QString &storedPrompt, const QString &prompt,
                                 bool deepThinking)
{
    AiLabelRequest made;
    made.request.description = prompt;
    made.request.deepThinking = deepThinking;
    if (!label) {
        made.request.paperWidth = 40.0;
        made.request.paperHeight = 30.0;
        return made;
    }
    made.request.paperWidth = paperSide(*label, "width");
    made.request.paperHeight = paperSide(*label, "height");
    Json elements = elementMaps(*label);
    // Decided before the elements are moved into the request, as the test needs them in place.
    made.continues = !storedPrompt.isEmpty() && !elements.empty();
    if (made.continues) {
        made.request.existingElements = std::move(elements);
        made.request.lastPrompt = storedPrompt;
    }
    return made;
}

void generateAiLabel(const AiGenerateRequest &request, RequestCancellation *cancellation, QObject *context,
                     std::function<void(const AiLabelAnswer &)> done)
{
    AILabelService::generate(request, cancellation, context, [done = std::move(done)](const AiGenerateResult &result) {
        if (!result.payload) {
            done({result, std::nullopt});
            return;
        }
        AiLabelAnswer answer{result, std::nullopt};
        try {
            answer.label = completeAiLabelPayload(*result.payload);
        } catch (const LabelError &error) {
            // The whole answer is replaced, so the payload that could not be completed does not
            // reach the receiver beside the error.
            answer = {aiLabelFailure(QString::fromUtf8(error.what())), std::nullopt};
        }
        // Called outside the try block, so a LabelError thrown by the receiver is not mistaken for
        // a bad payload.
        done(answer);
    });
}

QString chainedAiPrompt(const QString &storedPrompt, const QString &prompt)
{
    return storedPrompt.isEmpty() ? prompt : storedPrompt + QStringLiteral("。") + prompt;
}
