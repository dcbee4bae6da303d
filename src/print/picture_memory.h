#pragma once

// Label pictures and the PDF writer's buffers run to tens of megabytes. By default the C library maps
// each such block afresh from the system and unmaps it when freed, so every export pays for clearing
// that memory page by page again (about 300 ms per 45 MB on the virtual machines we build on). This
// asks it, once per process, to keep freed large blocks for the next export instead; the process then
// keeps its largest export's memory. Does nothing where the C library offers no such setting.
void keepLargePictureMemoryForReuse();
