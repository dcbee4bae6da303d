/*
 * Builds a request from the tab's label, its stored prompt and the new prompt, and commits the
 * label that comes back to the same tab. The reply works from the captured page id, not the page
 * object, which may be gone by then. Failure, closed tab and success alike are reported through
 * `done`.
 */
#include "editor/qb_label_page.h"

#include "editor/label_commit_door.h"
#include "model/home_provider.h"
#include "platform/translations.h"
#include "services/ai_label_generation.h"

#include <utility>

namespace {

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
        // Nothing has been sent yet, so here `done` runs before this method returns.
        done(aiLabelFailure(QString::fromUtf8(error.what())));
        return;
    }
    // The window outlives the page: a page closed meanwhile still lets the dialog hear that nothing changed.
    generateAiLabel(request.request, cancellation, window(),
                    [pageId, storedPrompt, prompt, done = std::move(done)](const AiLabelAnswer &answer) {
                        // An answer without a label leaves both the prompt chain and the tab as
                        // they were.
                        if (!answer.label) {
                            done(answer.result);
                            return;
                        }
                        if (!labelTabTakesCommits(pageId)) {
                            done(tabClosedResult());
                            return;
                        }
                        // Extends the prompt read before the request, and only after the tab
                        // check, so a closed tab gains no entry.
                        aiLastPromptProvider().setPrompt(pageId, chainedAiPrompt(storedPrompt, prompt));
                        // The tab can still refuse the label after the check above; `stored` is
                        // then false.
                        commitTabLabelOnceTaken(pageId, *answer.label, [done, result = answer.result](bool stored) {
                            done(stored ? result : tabClosedResult());
                        });
                    });
}
