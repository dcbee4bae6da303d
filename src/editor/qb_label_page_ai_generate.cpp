#include "editor/qb_label_page.h"

#include "model/home_provider.h"
#include "services/ai_label_generation.h"

#include <QPointer>

#include <memory>

void QBLabelPage::_handleAiGenerate(const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                                    std::function<void(const AiGenerateResult &)> done)
{
    const QString pageId = _state.pageId();
    const QString storedPrompt = aiLastPromptProvider().entry(pageId).value_or(QString());
    AiLabelRequest request;
    try {
        request = aiLabelRequestFor(_state._labelDataSnapshot(), storedPrompt, prompt, deepThinking);
    } catch (const LabelError &error) {
        done(aiLabelFailure(QString::fromUtf8(error.what())));
        return;
    }
    // The window outlives the page: a page closed meanwhile still lets the dialog hear that nothing changed.
    const QPointer<QBLabelPage> page(this);
    generateAiLabel(request.request, cancellation, window(),
                    [page, pageId, storedPrompt, prompt, done = std::move(done)](const AiLabelAnswer &answer) {
                        if (!answer.label) {
                            done(answer.result);
                            return;
                        }
                        if (!page || page->_state.isDisposed()) {
                            done({});
                            return;
                        }
                        aiLastPromptProvider().setPrompt(pageId, chainedAiPrompt(storedPrompt, prompt));
                        QBLabelPageState &state = page->_state;
                        const auto store = [&state, label = *answer.label, result = answer.result, done] {
                            state._commitLabelData(label);
                            done(result);
                        };
                        if (!state.isApplyingUndo()) {
                            store();
                            return;
                        }
                        // An answer during the undo block would be dropped: it is stored when the block ends.
                        auto waiting = std::make_shared<QMetaObject::Connection>();
                        *waiting = QObject::connect(&state, &QBLabelPageState::undoBlockEnded, page, [waiting, store] {
                            QObject::disconnect(*waiting);
                            store();
                        });
                    });
}
