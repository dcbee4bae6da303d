#pragma once

#include "elements/label_symbol_generator.h"
#include "model/label_json.h"

#include <QList>

class QPainter;

// What a barcode or 2-D code element draws, beyond the keys that both read the same way.
struct LabelCodeContent {
    LabelSymbolOptions symbol;
    QString textPosition;
    QString data;
    QString caption;
};

// The drawing shared by barcode and 2-D code elements, in the element's own unrotated box at the origin:
// the symbol of the data in its area and, when the layout has a band for it, the one-line caption; both in
// opaque black at the element's opacity, on a transparent ground. A symbol the generator refuses leaves its
// area empty. Raises LabelDataTypeError for keys of the wrong JSON kind.
void paintLabelCodeElement(QPainter &painter, const Json &element, const LabelCodeContent &content,
                           SymbolModuleGrid grid);

// A code element as a walk that draws nothing finds it: the element map (as the label holds it) and what its symbol
// encodes.
struct LabelCodeLookedAt {
    const Json *element = nullptr;
    LabelSymbolOptions symbol;
    QString data;
};

// While one lives, code elements painted on this thread are not drawn: what each would encode is recorded instead, so
// that a capture can look up, once its bands have encoded them, whether the generator refused any, rather than print
// a code's area empty.
class LabelCodesRecorded {
public:
    LabelCodesRecorded();
    ~LabelCodesRecorded();
    LabelCodesRecorded(const LabelCodesRecorded &) = delete;
    LabelCodesRecorded &operator=(const LabelCodesRecorded &) = delete;

    const QList<LabelCodeLookedAt> &codes() const { return _codes; }
    void record(LabelCodeLookedAt code) { _codes.append(std::move(code)); }

private:
    QList<LabelCodeLookedAt> _codes;
    LabelCodesRecorded *_outer;
};
