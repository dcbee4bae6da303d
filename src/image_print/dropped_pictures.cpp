/*
 * Flattens the local files and folders of a drop into one list by a depth-first walk. A single
 * walk object serves all dropped items, so the bound and the set of entered folders hold across
 * the whole drop. Once the bound has stopped it, each further call returns at once, which also
 * unwinds the recursion.
 */
#include "image_print/dropped_pictures.h"

#include "image_print/image_print_list.h"
#include "image_print/image_print_paper.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

class DropWalk {
public:
    explicit DropWalk(int bound) : _bound(bound) {}

    void add(const QString &path)
    {
        if (_result.stoppedAtBound)
            return;
        const QFileInfo info(path);
        if (info.isDir()) {
            // Links can lead back into a folder being walked: the real folder is entered once.
            const QString real = info.canonicalFilePath();
            if (real.isEmpty() || _walked.contains(real))
                return;
            _walked.insert(real);
            const QDir folder(path);
            for (const QFileInfo &entry :
                 folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
                add(entry.filePath());
            return;
        }
        if (path.isEmpty() || !looksLikeImagePath(path))
            return;
        // Tested only when one more picture turns up: a drop of exactly `bound` pictures does not
        // count as cut off.
        if (_result.pictures.size() >= _bound) {
            _result.stoppedAtBound = true;
            return;
        }
        // A picture whose size cannot be read is still listed, with an invalid size.
        _result.pictures.append({path, info.fileName(), imageFilePixelSize(path).value_or(QSize())});
    }

    DroppedPictures result() { return std::move(_result); }

private:
    const int _bound;
    QSet<QString> _walked;
    DroppedPictures _result;
};

} // namespace

DroppedPictures collectDroppedPictures(const QList<QUrl> &urls, int bound)
{
    DropWalk walk(bound);
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            walk.add(url.toLocalFile());
    return walk.result();
}
