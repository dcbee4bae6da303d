#pragma once

#include "model/label_json.h"
#include "services/picture_address_swap.h"

#include <QString>

#include <functional>

// The commit door of a label tab for the writers outside its page (the edit bar's view rotation, the AI
// answers): the page's own commit, so the label is stored into that tab, is one undo step and is dropped
// during the 450 ms after an undo, as every change of the page is. Nothing is stored into a tab that no page
// shows.

// Whether the tab is open and a page shows it, so that a commit into it can be stored.
bool labelTabTakesCommits(const QString &pageId);

// Commits the label into the tab through its page.
void commitTabLabel(const QString &pageId, Json label);

// Commits an answer that came late (an AI label) into the tab; during the undo block it waits for the block's end
// instead of being dropped. `done` hears whether it was stored: not when the tab or its page went first.
void commitTabLabelOnceTaken(const QString &pageId, Json label, std::function<void(bool stored)> done);

// The addresses of a save's uploaded pictures, through the tab's page: its image elements that name an uploaded
// local path take the address, in the tab and in every step of its undo history alike. No undo step and no
// change to save; not held back by the undo block, as the history changes with the tab.
void takeTabPictureAddresses(const QString &pageId, const PictureAddressTable &addresses);
