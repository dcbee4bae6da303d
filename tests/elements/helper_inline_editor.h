#pragma once

#include "elements/label_inline_editor_base.h"

#include <QStringList>

// Records the actions of an in-place editor in the order they come.
struct RecordedEditorActions {
    QStringList calls;
    QStringList commits;

    InlineEditorActions actions()
    {
        return {[this](const QString &text) {
                    calls.append("commit");
                    commits.append(text);
                },
                [this] { calls.append("style"); }, [this] { calls.append("finish"); },
                [this] { calls.append("layout"); }};
    }
};
