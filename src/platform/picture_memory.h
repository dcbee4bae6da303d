#pragma once

#include <QtGlobal>

// Label pictures and the PDF writer's buffers run to tens of megabytes. By default the C library maps
// each such block afresh from the system and unmaps it when freed, so every export pays for clearing
// that memory page by page again (about 300 ms per 45 MB on the virtual machines we build on). This
// asks it, once per process, to keep freed large blocks for the next export instead; the process then
// keeps its largest export's memory. Does nothing where the C library offers no such setting.
void keepLargePictureMemoryForReuse();

// Maps the whole of a buffer about to be written at once, where the system can, instead of one page per
// first touch: memory the process has not used before costs about half as much to take that way on the
// virtual machines we build on. Memory already in use is left as it is, at next to no cost.
void mapPictureMemoryForWriting(void *data, qsizetype bytes);
