#pragma once

#include "model/page_item_model.h"

#include <QList>
#include <QString>

// The title a tab's chip shows: its own, unless another open tab reads alike but shows another file; then a tab whose
// file is named otherwise shows that file's name (a conflict's copy "Mesa (3)" beside "Mesa"), so that the two are
// told apart.
QString shownTabTitle(const PageItemModel &tab, const QList<PageItemModel> &tabs);
