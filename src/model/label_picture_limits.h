#pragma once

#include <QtGlobal>

// The limits of the pictures that labels name, shared by every road a picture takes (web download,
// upload, decoding), so that what is uploaded can always be shown again.
inline constexpr qint64 labelPictureMaxBytes = 32 * 1024 * 1024;  // a picture file or download
inline constexpr int labelPictureAllocationLimitMb = 256;         // memory one decoded picture may take
