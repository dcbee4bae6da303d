#pragma once

#include "elements/label_pictures_kept.h"

#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>

// What decoded pictures may take together, and what counts against it: the kept pictures at the size they are
// decoded at, and the room promised to pictures being read, each as much as its decoder may hold while it reads
// (most decoders hold a picture whole before they scale it).
class LabelPictureBudget {
public:
    static constexpr qint64 budgetBytes = 512LL * 1024 * 1024;

    // Makes room for `bytes` more, letting kept pictures whose paths `named` lacks give way, least recently used
    // first (without `named` every kept picture counts as named). False when the room cannot be made; nothing goes
    // then.
    bool makeRoom(double bytes, KeptLabelPictures &kept, const std::function<QSet<QString>()> &named) const;
    void reserve(qint64 bytes) { _reserved += bytes; }
    void release(qint64 bytes) { _reserved -= bytes; }
    // What the pictures hold now beside one more: the kept ones and the room promised to those being read.
    qint64 held(const KeptLabelPictures &kept) const { return kept.bytes() + _reserved; }

private:
    qint64 _reserved = 0;
};
