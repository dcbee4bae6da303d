#pragma once

// Crafted label files that once crashed, froze or quietly broke the program, and what each must give: the
// open road, the export and the clipboard decoder each run every row.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct HostileLabelFile {
    const char *name;
    QByteArray content;
    // The file is a FIFO that nobody writes to; content is unused.
    bool fifo = false;
    // The file opens as a label tab; otherwise the open road refuses it.
    bool opens = false;
    // For a file that opens: the step that the export fails at ("picture": the label's picture is refused with a
    // sentence, for its size or for what it shows that cannot be drawn), or none when it exports.
    std::optional<QByteArray> exportFailure;
    // The content after the clip prefix gives a clip (it carries "elements" as an object does in a clip).
    bool clipDecodes = false;
    // For a file that does not open: a part of the reason the open routine gives.
    const char *refusal = "";
    // The file is one byte past the largest label file (sparse: nothing is written); content is unused.
    bool oversize = false;
    // The console line that drawing the label writes, once in a program (a code's refusal of its data): a
    // regular expression, or none.
    const char *consoleLine = nullptr;
    // The file opens with a side outside the range of labels, held to its bound, which the window says once.
    bool sidesHeld = false;
};

// Declares the row's console line to the running test function, when it has one.
void expectHostileConsoleLine(const HostileLabelFile &row);

std::vector<HostileLabelFile> hostileLabelFiles();

// One data row per crafted file, named after it, with its index in the column "row".
void addHostileLabelFileRows();

// Makes the row's file in the folder and gives its path.
QString makeHostileLabelFile(const QString &folder, const HostileLabelFile &row);
