/*
 * Keeps the picture list consistent with its selection, print range and copies. Methods that
 * change the number or order of slots first adjust the selected index and then call
 * reconcilePrintRange, which limits the numbers and rewrites their texts. Typed input takes two
 * steps: a setter stores the raw text, and a commit method turns it into a number or restores the
 * last one. The arrow steps work on the stored numbers and ignore text that was not committed.
 */
#include "image_print/image_print_list.h"

#include "services/file_picker_helper.h"

#include <QSet>

#include <algorithm>

namespace {

// A whole number of a box's text; none when it does not read.
std::optional<int> readInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// A negative stored index is read as 0 here, since _clampThumbIndex limits only the upper end.
int ImagePrintList::effectiveThumbIndex() const
{
    if (_slots.isEmpty() || _thumbIndex < 0)
        return 0;
    return std::min<int>(_thumbIndex, int(_slots.size()) - 1);
}

// The pointer leads into the list's own storage, so it must not be kept across a change to the
// list.
const PickedSlot *ImagePrintList::selectedSlot() const
{
    return _slots.isEmpty() ? nullptr : &_slots[effectiveThumbIndex()];
}

void ImagePrintList::mergePicked(const QList<PickedImageRef> &refs)
{
    const int before = int(_slots.size());
    // A range that reached the last picture goes on reaching it; a narrower one is the user's and stays.
    const bool endAtLast = _rangeEnd >= before;
    QSet<QString> known;
    for (const PickedSlot &slot : _slots)
        known.insert(slot.refKey());
    for (const PickedImageRef &ref : refs) {
        if (known.contains(ref.filePath))
            continue;
        // Recording the path at once also drops repeats within the same batch.
        known.insert(ref.filePath);
        _slots.append(PickedSlot{ref});
    }
    if (endAtLast)
        _rangeEnd = std::max(_rangeEnd, int(_slots.size()));
    _clampThumbIndex();
    reconcilePrintRange();
}

void ImagePrintList::removeAt(int index)
{
    if (index < 0 || index >= _slots.size())
        return;
    _slots.removeAt(index);
    // Removing an earlier picture shifts the selected one down: with index 3 selected, removing 1
    // makes it 2. Removing the selected picture selects its successor, or the new last one.
    if (index < _thumbIndex)
        --_thumbIndex;
    _clampThumbIndex();
    reconcilePrintRange();
}

void ImagePrintList::reorder(int from, int to)
{
    if (from < 0 || from >= _slots.size())
        return;
    // The selection is remembered by key, because the move can change its index.
    const QString selected = _slots.isEmpty() ? QString() : _slots[effectiveThumbIndex()].refKey();
    // `to` still counts the moved entry. Moving B in A B C D from 1 to 3 becomes 2 and gives A C B
    // D.
    if (from < to)
        --to;
    to = std::clamp<int>(to, 0, int(_slots.size()) - 1);
    _slots.move(from, to);
    const auto found = std::find_if(_slots.cbegin(), _slots.cend(),
                                    [&](const PickedSlot &slot) { return slot.refKey() == selected; });
    _thumbIndex = found == _slots.cend() ? 0 : int(found - _slots.cbegin());
    reconcilePrintRange();
}

void ImagePrintList::select(int index)
{
    _thumbIndex = index;
    _clampThumbIndex();
}

// The path check guards against an index that now belongs to another picture because the list
// changed in the meantime.
bool ImagePrintList::replacePicture(int index, const PickedImageRef &expected, const PickedImageRef &picture)
{
    if (index < 0 || index >= _slots.size() || _slots[index].ref.filePath != expected.filePath)
        return false;
    _slots[index].ref = picture;
    return true;
}

bool ImagePrintList::replaceByTiles(int index, const PickedImageRef &expected, const QList<PickedImageRef> &tiles)
{
    if (tiles.isEmpty() || index < 0 || index >= _slots.size() || _slots[index].ref.filePath != expected.filePath)
        return false;
    // The tiles take the place of the removed slot in their given order. They start with the
    // default scale and direction, and the range is not widened: 1 to 3 stays so even if the list
    // grows to 6.
    _slots.removeAt(index);
    for (int i = 0; i < tiles.size(); ++i)
        _slots.insert(index + i, PickedSlot{tiles[i]});
    _thumbIndex = index;
    _clampThumbIndex();
    reconcilePrintRange();
    return true;
}

void ImagePrintList::setSelectedScaleEqual(bool scaleEqual)
{
    if (!_slots.isEmpty())
        _slots[effectiveThumbIndex()].scaleEqual = scaleEqual;
}

void ImagePrintList::setSelectedDirIndex(int dirIndex)
{
    if (!_slots.isEmpty())
        _slots[effectiveThumbIndex()].dirIndex = dirIndex;
}

void ImagePrintList::_clampThumbIndex()
{
    if (_slots.isEmpty())
        _thumbIndex = 0;
    else if (_thumbIndex >= _slots.size())
        _thumbIndex = int(_slots.size()) - 1;
}

// An empty list counts as one page, which keeps the clamp bounds valid and resets the range to
// 1..1.
void ImagePrintList::reconcilePrintRange()
{
    const int pages = _maxPages();
    _rangeStart = std::clamp(_rangeStart, 1, pages);
    _rangeEnd = std::clamp(_rangeEnd, 1, pages);
    if (_rangeEnd < _rangeStart)
        _rangeEnd = _rangeStart;
    _copies = std::clamp(_copies, 1, 99);
    _rangeStartText = QString::number(_rangeStart);
    _rangeEndText = QString::number(_rangeEnd);
    _copiesText = QString::number(_copies);
}

// An end below the start is raised to it: with 6 pictures, "5" and "2" become 5 and 5.
void ImagePrintList::commitRangeTexts()
{
    if (_slots.isEmpty()) {
        reconcilePrintRange();
        return;
    }
    const int count = int(_slots.size());
    _rangeStart = std::clamp(readInt(_rangeStartText).value_or(_rangeStart), 1, count);
    _rangeEnd = std::clamp(readInt(_rangeEndText).value_or(_rangeEnd), 1, count);
    if (_rangeEnd < _rangeStart)
        _rangeEnd = _rangeStart;
    _rangeStartText = QString::number(_rangeStart);
    _rangeEndText = QString::number(_rangeEnd);
}

void ImagePrintList::commitCopiesText()
{
    if (const std::optional<int> typed = readInt(_copiesText))
        _copies = std::clamp(*typed, 1, 99);
    _copiesText = QString::number(_copies);
}

// The start stops at the current end instead of pushing it along; bumpRangeEnd likewise stops at
// the start.
void ImagePrintList::bumpRangeStart(int step)
{
    if (_slots.isEmpty())
        return;
    const int end = std::clamp(_rangeEnd, 1, int(_slots.size()));
    _rangeStart = std::clamp(_rangeStart + step, 1, end);
    _rangeStartText = QString::number(_rangeStart);
}

void ImagePrintList::bumpRangeEnd(int step)
{
    if (_slots.isEmpty())
        return;
    const int count = int(_slots.size());
    const int start = std::clamp(_rangeStart, 1, count);
    _rangeEnd = std::clamp(_rangeEnd + step, start, count);
    _rangeEndText = QString::number(_rangeEnd);
}

void ImagePrintList::bumpCopies(int step)
{
    _copies = std::clamp(_copies + step, 1, 99);
    _copiesText = QString::number(_copies);
}

bool looksLikeImagePath(const QString &path)
{
    // Drops may carry Windows paths: the name is what follows the last separator of either kind.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    if (name.isEmpty())
        name = path;
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Names without a dot, and names whose only dot comes first, such as ".png", have no extension
    // here. "C:\pics\a.PNG" is reduced to "a.PNG" and checked as "png".
    if (dot <= 0)
        return false;
    return FilePickerHelper::pictureExtensions().contains(name.mid(dot + 1).toLower());
}
