/*
 * Builds in memory a 100 by 150 label with 200 text elements, so benchmarks can work on a sizeable
 * label without reading a file.
 */
#pragma once

#include "model/label_json.h"

#include <string>

// A 200-element label of mixed kinds, as a busy shop label might hold.
inline Json twoHundredElementLabel()
{
    Json label = decodeLabelJson(R"({"name":"bench","width":100.0,"height":150.0,"paper":"gap","columns":1,
        "columnSpacing":2,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff","bgAlpha":1.0,"bgImagePath":null,"shape":0})");
    Json elements = Json::array();
    for (int i = 0; i < 200; ++i) {
        // Each pass parses a fresh object, so the elements share nothing; they differ only in id,
        // from element-0 to element-199.
        Json element = decodeLabelJson(R"({"type":"text","x":10.5,"y":20.25,"width":80.0,"height":24.0,"rotation":0.0,
            "column":0,"locked":false,"content":"Hello label","fontSize":14.0,"textScaleFactor":1.0,"fontFamily":"simsun",
            "fontColor":"000000","lineSpacing":2.0,"letterSpacing":0.0,"textAlign":0,"fontWeight":false,"fontStyle":false,
            "fontDecoration":0,"invert":false,"textReversed":false,"opacity":100.0})");
        element["id"] = "element-" + std::to_string(i);
        elements.push_back(std::move(element));
    }
    // Moved, so the finished array is not copied.
    label["elements"] = std::move(elements);
    return label;
}
