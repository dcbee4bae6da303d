/*
 * Finds the page state behind a tab's id and hands it labels or picture addresses. Nothing is
 * stored here; a commit that has to wait lives in signal connections on that page state.
 */
#include "editor/label_commit_door.h"

#include "editor/qb_label_page_state.h"
#include "model/home_provider.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

bool labelTabIsOpen(const QString &pageId)
{
    const QList<PageItemModel> &tabs = homePageViewModelProvider().read()->value();
    return std::any_of(tabs.begin(), tabs.end(), [&](const PageItemModel &tab) { return tab.id == pageId; });
}

} // namespace

bool labelTabTakesCommits(const QString &pageId)
{
    return QBLabelPageState::ofPage(pageId) && labelTabIsOpen(pageId);
}

void commitTabLabel(const QString &pageId, Json label)
{
    // Without a page the label is dropped and the caller isn't told.
    if (QBLabelPageState *state = QBLabelPageState::ofPage(pageId))
        state->_commitLabelData(std::move(label));
}

void takeTabPictureAddresses(const QString &pageId, const PictureAddressTable &addresses)
{
    if (QBLabelPageState *state = QBLabelPageState::ofPage(pageId))
        state->_takePictureAddresses(addresses);
}

void commitTabLabelOnceTaken(const QString &pageId, Json label, std::function<void(bool stored)> done)
{
    // Checked again on each retry, since the tab may have closed during the wait.
    QBLabelPageState *state = labelTabTakesCommits(pageId) ? QBLabelPageState::ofPage(pageId) : nullptr;
    if (!state) {
        done(false);
        return;
    }
    if (!state->isApplyingUndo()) {
        state->_commitLabelData(std::move(label));
        done(true);
        return;
    }
    // A page closed before the block ends ends the wait too, so `done` always hears.
    auto heard = std::make_shared<bool>(false);
    QObject::connect(
        state, &QBLabelPageState::undoBlockEnded, state,
        [heard, pageId, label = std::move(label), done]() mutable {
            // Both handlers share the flag, and the first to run sets it, so `done` isn't called
            // twice. The retry starts from the top and waits again if another undo block has
            // begun.
            if (!std::exchange(*heard, true))
                commitTabLabelOnceTaken(pageId, std::move(label), std::move(done));
        },
        Qt::SingleShotConnection);
    QObject::connect(state, &QObject::destroyed, [heard, done] {
        if (!std::exchange(*heard, true))
            done(false);
    });
}
