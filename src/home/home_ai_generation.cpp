#include "home/home_right_sidebar.h"

#include "editor/label_commit_door.h"
#include "model/home_provider.h"
#include "platform/save_shortcut_focus.h"
#include "services/ai_label_generation.h"

#include <QDateTime>

namespace {

// The tab a request from the home is for: the selected label tab, else the first tab (the home tab).
PageItemModel requestedTab(const QList<PageItemModel> &tabs)
{
    for (const PageItemModel &tab : tabs) {
        if (tab.isSelected && tab.pageType == HomePageType::label)
            return tab;
    }
    return tabs.first();
}

} // namespace

void HomeRightSidebar::_homeAiGenerate(const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                                       std::function<void(const AiGenerateResult &)> done)
{
    // The tab is fixed now: the answer lands there even when another tab is selected meanwhile.
    const PageItemModel tab = requestedTab(homePageViewModelProvider().read()->value());
    const bool labelTab = tab.pageType == HomePageType::label;
    const QString storedPrompt = labelTab ? aiLastPromptProvider().entry(tab.id).value_or(QString()) : QString();
    const std::optional<Json> label = tab.data ? std::optional<Json>(*tab.data) : std::nullopt;
    AiLabelRequest request;
    try {
        request = aiLabelRequestFor(label, storedPrompt, prompt, deepThinking);
    } catch (const LabelError &error) {
        done(aiLabelFailure(QString::fromUtf8(error.what())));
        return;
    }
    const QString pageId = tab.id;
    const bool continues = request.continues;
    generateAiLabel(
        request.request, cancellation, this,
        [pageId, continues, storedPrompt, prompt, done = std::move(done)](const AiLabelAnswer &answer) {
            if (!answer.label) {
                done(answer.result);
                return;
            }
            if (continues) {
                if (!labelTabTakesCommits(pageId)) {
                    done({}); // the tab was closed meanwhile: nothing to change
                    return;
                }
                aiLastPromptProvider().setPrompt(pageId, chainedAiPrompt(storedPrompt, prompt));
                // Through the tab's commit: one undo step, like the editor's own AI answers.
                commitTabLabelOnceTaken(pageId, *answer.label, [done, result = answer.result](bool stored) {
                    done(stored ? result : AiGenerateResult{});
                });
                return;
            }
            const QString title = QStringLiteral("ai_label_") + QString::number(QDateTime::currentMSecsSinceEpoch());
            const QString newId = homePageViewModelProvider().read()->addPage(*answer.label, title);
            aiLastPromptProvider().setPrompt(newId, prompt);
            focusSaveShortcutNodeAfterFrame();
            done(answer.result);
        });
}
