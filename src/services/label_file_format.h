#pragma once

#include "model/label_json.h"
#include "model/label_save_running.h"
#include "services/service_result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The cloud link that a ".qbl" file carries after the label data map.
struct LabelFileBookkeeping {
    std::optional<QString> cloudId;     // written when not empty
    std::optional<qint64> cloudVersion; // written when present
    qint64 sources = 1;                 // 1 written by the combined save, 0 by a local copy
    // Written while the cloud part of the label's last save is unknown.
    std::optional<UnconfirmedCloudSave> cloudUnconfirmed = {};
    // The file holds edits its cloud label lacks (the cloud part of its last save did not succeed): no save of
    // another tab linked to that label may take the file for its own.
    bool cloudBehind = false;
    // The user chose to keep the label on this computer only: its saves write the file alone.
    bool keptLocal = false;
    // The label's own title, written when the file's name is another (a numbered file, a title no file name can
    // hold): the title its saves give the cloud label, never the file's " (n)".
    std::optional<QString> labelTitle = {};
    // The file menu's last cloud copy of this label, sent without an answer: the next copy looks for it first, also
    // after the tab was closed or the program started again.
    std::optional<UnconfirmedCloudSave> cloudCopyUnconfirmed = {};
};

// A label file as read: the map without its bookkeeping keys, and those keys read leniently.
struct OpenedLabelFile {
    std::optional<QString> cloudId;
    std::optional<qint64> cloudVersion;
    Json data;
    std::optional<qint64> sources;
    QString title;    // the file name without folder and last extension
    QString filePath; // the path it was read from
    std::optional<UnconfirmedCloudSave> cloudUnconfirmed;
    bool cloudBehind = false;
    bool keptLocal = false;
    // The label's own title when the file's name is another: the one the file keeps, else, for a numbered file that
    // keeps none ("Twin (2)", written before titles were kept), the label's name, or the file's name without its number.
    std::optional<QString> labelTitle;
    std::optional<UnconfirmedCloudSave> cloudCopyUnconfirmed;
    // The sentence that tells the user once that a side below the smallest label or past the largest was read at
    // that bound, in the user's language; empty when both sides were within.
    QString sidesHeldNotice;
};

// The file content: the map as compact UTF-8 JSON in its own key order (non-ASCII as it is, reals
// with a fraction), with `_cloudId`, `_cloudVersion` and `_sources` set after it, `_cloudUnconfirmed`
// ({"title", "digest", and "id" and "version" for an update}) while the cloud state is unknown, `_cloudBehind`
// (true) while the cloud lacks the file's edits, `_keptLocal` (true) for a label kept on this computer only,
// `_labelTitle` when the label's title is not the file's name, and `_cloudCopyUnconfirmed` (as `_cloudUnconfirmed`)
// while the file menu's last cloud copy is unanswered. Raises
// LabelJsonError for a map that is not an object or holds a number that is not finite.
QByteArray encodeLabelFile(const Json &map, const LabelFileBookkeeping &bookkeeping);

// A label file as read, or why it is not one: an English text that names the reason, for the console and the
// export tool, and the translation key of the reason that the window's message shows.
struct LabelFileRead {
    std::optional<OpenedLabelFile> value;
    std::optional<QString> error;
    QString reasonKey;

    static LabelFileRead success(OpenedLabelFile file) { return {std::move(file), std::nullopt, {}}; }
    static LabelFileRead failure(QString reasonKey, QString text) { return {std::nullopt, std::move(text), std::move(reasonKey)}; }
};

// Reads file content; refuses, with the reason, content past labelTextMaxBytes, bad UTF-8, bad JSON, nesting
// past the JSON depth limit, a number that is not finite, a top level that is not an object, a label key of
// the wrong kind (an "elements" that is not a list), more elements than a
// label holds, or a `_cloudId` that is not text. `_cloudVersion` and `_sources` follow the integer reading of
// service answers (a text of digits gives its number, other text nothing); a `_cloudUnconfirmed` that cannot be
// read is no unknown state; `_cloudBehind` and `_keptLocal` count only when they are true, `_labelTitle` only when it
// is a text that is not empty. None of the eight stays in the map. A side below the smallest label or past the
// largest is read at that bound, and the file says so in `sidesHeldNotice`.
LabelFileRead decodeLabelFile(const QByteArray &content, const QString &filePath);

// The one reader of label files at a path, for every road that opens one (the window, the recent files, the
// export tool): only a regular file (a FIFO or a device could block the reader for ever), refused past
// labelTextMaxBytes before it is read, then decodeLabelFile.
LabelFileRead readLabelFileAt(const QString &path);

// The title a label file at `filePath` keeps for its label titled `title` (`_labelTitle`): kept where the file's name is
// another, and wherever the file's name is numbered, so that a label named "Tag (1)" is never read as "Tag".
std::optional<QString> labelTitleToKeep(const QString &filePath, const QString &title);

// Sets (or, given nothing, removes) the mark of the file menu's unanswered cloud copy in the label file at `path`,
// leaving every other byte's meaning as it is; false, with why in `error`, when the file cannot be read as JSON or
// written.
bool writeCloudCopyMark(const QString &path, const std::optional<UnconfirmedCloudSave> &mark, QString *error);
