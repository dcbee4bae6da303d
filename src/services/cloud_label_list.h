#pragma once

#include "model/label_json.h"

#include <QList>
#include <QString>

#include <optional>

// One row of a cloud label list.
struct CloudLabelItem {
    QString id;
    QString title;
    qint64 version = 1;
    QString updatedAt; // as the service writes it
    std::optional<qint64> sources;

    // The title, or the translation of "untitled_label" when it is empty.
    QString displayTitle() const;

    // Nothing when a text member ("id", "title", "updatedAt", "createdAt") has another kind.
    static std::optional<CloudLabelItem> fromJson(const Json &row);
};

// One page of a cloud label list.
struct LabelCloudListResult {
    qint64 total = 0; // labels matching the query over all pages
    QList<CloudLabelItem> rows;
    int skippedRows = 0; // rows that could not be read and are left out

    // Nothing when "rows" is not a list, or is absent without a total of 0 (an answer that says nothing of the
    // labels is no empty page); a row that is no object or cannot be read is left out and counted.
    static std::optional<LabelCloudListResult> fromJson(const Json &answer);
};
