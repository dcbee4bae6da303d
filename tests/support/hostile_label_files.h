#pragma once

// Crafted label files that once crashed, froze or quietly broke the program, and what each must give: the
// open road, the export and the clipboard decoder each run every row.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <optional>
#include <vector>

#include <sys/stat.h>

struct HostileLabelFile {
    const char *name;
    QByteArray content;
    // The file is a FIFO that nobody writes to; content is unused.
    bool fifo = false;
    // The file opens as a label tab; otherwise the open road refuses it.
    bool opens = false;
    // For a file that opens: the step that the export fails at ("picture"), or none when it exports.
    std::optional<QByteArray> exportFailure;
    // The content after the clip prefix gives a clip (it carries "elements" as an object does in a clip).
    bool clipDecodes = false;
};

inline QByteArray hostileNesting(int levels)
{
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

inline QByteArray hostileRepeated(const QByteArray &entry, int count)
{
    QByteArray list = "[";
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + entry;
    return list + "]";
}

inline std::vector<HostileLabelFile> hostileLabelFiles()
{
    const QByteArray deepText = R"({"type":"text","x":10.0,"y":10.0,"content":)" + hostileNesting(100000) + "}";
    const QByteArray rowWeights = R"({"type":"table","x":0.0,"y":0.0,"width":300.0,"height":200.0,"tableRows":3,)"
                                  R"("tableCols":2,"tableRowWeights":[1e308,1e308,1]})";
    const QByteArray columnWeights = R"({"type":"table","x":0.0,"y":0.0,"width":500.0,"height":200.0,"tableRows":2,)"
                                     R"("tableCols":99,"tableColWeights":)"
                                     + hostileRepeated("1e308", 99) + "}";
    const QByteArray hugeBox = R"({"type":"shape","x":1e308,"y":-1e308,"width":1e308,"height":1e308},)"
                               R"({"type":"text","content":"far","x":-3e9,"y":3e9,"width":3e9,"height":24.0})";
    const QByteArray hugeStrokes = R"({"type":"shape","x":10.0,"y":10.0,"width":100.0,"height":80.0,"strokeWidth":1e308},)"
                                   R"({"type":"table","x":10.0,"y":100.0,"tableBorderWidth":1e308})";
    const auto label = [](const QByteArray &keys, const QByteArray &elements) {
        return "{" + keys + (keys.isEmpty() ? "" : ",") + R"("elements":[)" + elements + "]}";
    };
    return {
        {"nesting of 100,000 levels", label(R"("width":40.0,"height":30.0)", deepText), false, false, {}, false},
        {"overflowing row weights", label(R"("width":40.0,"height":30.0)", rowWeights), false, true, {}, true},
        {"overflowing weights of 99 columns", label(R"("width":40.0,"height":30.0)", columnWeights), false, true, {},
         true},
        {"element boxes of 1e308 and 3e9", label(R"("width":40.0,"height":30.0)", hugeBox), false, true, {}, true},
        {"stroke widths of 1e308", label(R"("width":40.0,"height":30.0)", hugeStrokes), false, true, {}, true},
        {"label width 1e308", label(R"("width":1e308,"height":30.0)", ""), false, true, {}, true},
        {"column spacing 3e9", label(R"("width":40.0,"height":30.0,"columns":2,"columnSpacing":3e9)", ""), false, true,
         QByteArray("picture"), true},
        {"label width infinity", label(R"("width":1e999,"height":30.0)", ""), false, false, {}, false},
        {"element width infinity", label("", R"({"type":"shape","width":1e999})"), false, false, {}, false},
        {"negative label sides", label(R"("width":-40.0,"height":-1e308)", ""), false, false, {}, true},
        {"elements an object", R"({"width":40.0,"height":30.0,"elements":{"a":{"type":"text"}}})", false, false, {},
         false},
        {"duplicate keys, the last of the wrong kind", R"({"width":40.0,"height":30.0,"elements":[],"elements":{}})",
         false, false, {}, false},
        {"duplicate keys, the last readable", R"({"width":"wide","height":30.0,"width":50.0,"elements":[]})", false,
         true, {}, true},
        {"a FIFO", {}, true, false, {}, false},
    };
}

// One data row per crafted file, named after it, with its index in the column "row".
inline void addHostileLabelFileRows()
{
    QTest::addColumn<int>("row");
    const std::vector<HostileLabelFile> rows = hostileLabelFiles();
    for (int row = 0; row < int(rows.size()); ++row)
        QTest::newRow(rows[row].name) << row;
}

// Makes the row's file in the folder and gives its path.
inline QString makeHostileLabelFile(const QString &folder, const HostileLabelFile &row)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(row.name).replace(' ', '_') + ".qbl");
    QFile::remove(path);
    if (row.fifo) {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        return path;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(row.content);
    return path;
}
