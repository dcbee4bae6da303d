#pragma once

#include <QtGlobal>

// The limits every picture the program loads is held to, wherever it comes from: a web download larger than
// this fails, and the decoder refuses a picture that would need more memory than this (a hostile or broken
// file must not make it ask for gigabytes).
inline constexpr qint64 pictureDownloadMaxBytes = 32 * 1024 * 1024;
inline constexpr int pictureDecodeMaxMegabytes = 256;
