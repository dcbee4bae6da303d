#pragma once

#include "model/label_table_data.h"
#include "support/json_text.h"

#include <QMetaType>
#include <QString>

#include <functional>
#include <vector>

// Results turned back into JSON text (jsonText) so that a failing comparison prints both sides readably.
inline QString cellsText(const std::vector<TableCell> &cells)
{
    Json list = Json::array();
    for (const TableCell &cell : cells)
        list.push_back(Json::array({cell.row, cell.col}));
    return jsonText(list);
}

template <typename T>
QString listText(const std::vector<T> &values)
{
    return jsonText(Json(values));
}

inline QString textGridText(const TableTextGrid &grid)
{
    Json rows = Json::array();
    for (const auto &row : grid) {
        Json texts = Json::array();
        for (const QString &text : row)
            texts.push_back(text.toStdString());
        rows.push_back(texts);
    }
    return jsonText(rows);
}

// A reader call as a row of a test table, for the wrong-kind tables.
using MapRead = std::function<void(const Json &)>;
Q_DECLARE_METATYPE(MapRead)
