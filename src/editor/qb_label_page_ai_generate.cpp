#include "editor/qb_label_page.h"

#include "model/home_provider.h"
#include "platform/translations.h"
#include "services/ai_label_generation.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

bool labelTabIsOpen(const QString &pageId)
{
    const auto model = homePageViewModelProvider().read();
    const QList<PageItemModel> &tabs = model->value();
    return std::any_of(tabs.begin(), tabs.end(), [&](const PageItemModel &tab) { return tab.id == pageId; });
}

// The service answered for a tab that is gone: nothing changed, and the dialog says why.
AiGenerateResult tabClosedResult()
{
    AiGenerateResult result;
    result.unused = trKey(QStringLiteral("ai_label_tab_closed"));
    return result;
}

} // namespace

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
                        if (!page || page->_state.isDisposed() || !labelTabIsOpen(pageId)) {
                            done(tabClosedResult());
                            return;
                        }
                        aiLastPromptProvider().setPrompt(pageId, chainedAiPrompt(storedPrompt, prompt));
                        QBLabelPageState &state = page->_state;
                        const auto store = [&state, pageId, label = *answer.label, result = answer.result, done] {
                            if (state.isDisposed() || !labelTabIsOpen(pageId)) {
                                done(tabClosedResult());
                                return;
                            }
                            state._commitLabelData(label);
                            done(result);
                        };
                        if (!state.isApplyingUndo()) {
                            store();
                            return;
                        }
                        // An answer during the undo block would be dropped: it is stored when the block ends. A
                        // tab closed before that ends the wait too, so the dialog always hears an outcome.
                        auto heard = std::make_shared<bool>(false);
                        QObject::connect(
                            &state, &QBLabelPageState::undoBlockEnded, page,
                            [heard, store] {
                                if (!std::exchange(*heard, true))
                                    store();
                            },
                            Qt::SingleShotConnection);
                        QObject::connect(&state, &QObject::destroyed, [heard, done] {
                            if (!std::exchange(*heard, true))
                                done(tabClosedResult());
                        });
                    });
}
