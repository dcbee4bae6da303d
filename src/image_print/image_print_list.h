#pragma once

#include "image_print/picked_image.h"

#include <QList>
#include <QString>

// The image list of the image print screen with its selection, print range (slot numbers from 1) and copies,
// and the texts of the three number boxes. Only adding pictures widens the range, and only an end that was at
// the last picture.
class ImagePrintList {
public:
    const QList<PickedSlot> &slots() const { return _slots; }
    bool hasImage() const { return !_slots.isEmpty(); }
    // The selected slot's index: 0 for an empty list, else the stored index limited to the list.
    int effectiveThumbIndex() const;
    const PickedSlot *selectedSlot() const;
    int printRangeStart() const { return _rangeStart; }
    int printRangeEnd() const { return _rangeEnd; }
    int copies() const { return _copies; }
    // The texts the range and copies boxes show.
    QString rangeStartText() const { return _rangeStartText; }
    QString rangeEndText() const { return _rangeEndText; }
    QString copiesText() const { return _copiesText; }
    void setRangeStartText(const QString &text) { _rangeStartText = text; }
    void setRangeEndText(const QString &text) { _rangeEndText = text; }
    void setCopiesText(const QString &text) { _copiesText = text; }

    // Appends the pictures whose paths are not listed yet (the first of a batch wins); an empty list selects
    // the first added. A range that ended at the last picture then ends at the new last one; the selection and
    // range are limited to the list.
    void mergePicked(const QList<PickedImageRef> &refs);
    void removeAt(int index);
    // Moves entry `from` to the reported place `to` (a place behind the entry counts it); the selected picture
    // stays selected.
    void reorder(int from, int to);
    void select(int index);
    // Replaces the picture of a slot, keeping its scale mode and direction, when the slot still holds
    // `expected`; false (and nothing changed) otherwise.
    bool replacePicture(int index, const PickedImageRef &expected, const PickedImageRef &picture);
    // Replaces a slot by one new slot per tile and selects the first, when the slot still holds `expected`.
    bool replaceByTiles(int index, const PickedImageRef &expected, const QList<PickedImageRef> &tiles);
    void setSelectedScaleEqual(bool scaleEqual);
    void setSelectedDirIndex(int dirIndex);

    // Range and copies limited to the list (start 1..N, end start..N, copies 1..99), the texts rewritten.
    void reconcilePrintRange();
    // The committed texts of the range boxes: a text that does not read keeps the value.
    void commitRangeTexts();
    // The committed copies text: a text that does not read is rewritten with the current copies.
    void commitCopiesText();
    void bumpRangeStart(int step);
    void bumpRangeEnd(int step);
    void bumpCopies(int step);

private:
    void _clampThumbIndex();
    int _maxPages() const { return std::max<int>(1, int(_slots.size())); }

    QList<PickedSlot> _slots;
    int _thumbIndex = 0;
    int _rangeStart = 1;
    int _rangeEnd = 1;
    int _copies = 1;
    QString _rangeStartText = QStringLiteral("1");
    QString _rangeEndText = QStringLiteral("1");
    QString _copiesText = QStringLiteral("1");
};

// Whether a file name has one of the picture extensions a drop accepts (.png .jpg .jpeg .gif .webp .bmp).
bool looksLikeImagePath(const QString &path);
