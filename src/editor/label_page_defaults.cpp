#include "editor/label_page_defaults.h"

const Json &labelPageDefaultData()
{
    // Sizes and offsets are reals, the column keys and the shape integers; the label file keeps them apart.
    static const Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"paper":"gap","sizePreset":"40x30mm",
        "columns":1,"columnSpacing":2,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff","bgAlpha":1.0,
        "bgImagePath":null,"shape":0,"elements":[]})");
    return label;
}
