/*
 * Keeps the one set of slots that all callers share, empty until filled.
 */
#include "editor/label_page_services.h"

LabelPageServices &labelPageServices()
{
    static LabelPageServices services;
    return services;
}
