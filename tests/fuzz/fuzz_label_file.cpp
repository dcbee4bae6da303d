// A label file as the open road reads it, then written back and captured as the export draws it.

#include "fuzz_support.h"

#include "model/map_readers.h"
#include "print/label_export_error.h"
#include "print/label_pdf_capture.h"
#include "services/label_file_format.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<OpenedLabelFile> opened = decodeLabelFile(content, QStringLiteral("fuzz.qbl")).value;
    if (!opened)
        return 0;
    // What opens must save: the reader's limits are the writer's.
    const QByteArray saved = encodeLabelFile(opened->data, {});
    if (!decodeLabelFile(saved, QStringLiteral("fuzz.qbl")).value)
        std::abort();
    try {
        const QImage picture = buildLabelImage(opened->data);
        if (picture.isNull())
            std::abort();
    } catch (const LabelExportError &) {
    } catch (const LabelDataTypeError &) {
    }
    return 0;
}
