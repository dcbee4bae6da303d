/*
 * Runs one step and turns a LabelDataTypeError or LabelJsonError into a console warning and the
 * answer false; any other exception passes on to the caller.
 */
#include "editor/page_step_guard.h"

#include "model/label_json.h"
#include "model/map_readers.h"

#include <QtDebug>

bool guardedPageStep(const char *what, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const LabelDataTypeError &error) {
        qWarning().noquote() << "[QBLabelPage]" << what << "refused:" << error.what();
    } catch (const LabelJsonError &error) {
        qWarning().noquote() << "[QBLabelPage]" << what << "refused:" << error.what();
    }
    return false;
}
