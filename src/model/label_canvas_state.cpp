#include "model/label_canvas_state.h"

LabelCanvasStateNotifier &labelCanvasStateByPageProvider()
{
    static LabelCanvasStateNotifier notifier;
    return notifier;
}
