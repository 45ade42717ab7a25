#pragma once
// Not an automation member: artistic texts of one format made by the thousand (a
// numbering, labels beside shapes). Each is what Layer::CreateArtisticText with the
// maker's format arguments and then SetLeftX, SetCenterX or SetRightX would give: the
// format is resolved once, each text is measured once and made where it ends, and texts
// made one after another with nothing else changed between them are undone as one action.
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"

#include <QString>
#include <memory>

namespace qv::draw {

namespace internal {
struct LayerNode;
struct TextData;
} // namespace internal

class ArtisticTextMaker {
public:
    // Which edge of the text's box lands on the x given to Make.
    enum class Side { Left, Centre, Right };

    // The arguments after the text are CreateArtisticText's.
    ArtisticTextMaker(const Layer& layer, int languageId = 0, int charSet = 0, const QString& font = {},
                      double size = 0, int bold = -2, int italic = -2, int underline = 0, int alignment = 0);

    // CreateArtisticText(x, baseline, text, ...) followed by SetLeftX(x), SetCenterX(x) or
    // SetRightX(x) by side, as one change named "Create Text"; the new text becomes the
    // active shape. Document units.
    Shape Make(const QString& text, double x, Side side, double baseline) const;

private:
    std::shared_ptr<internal::LayerNode> m_layer;
    std::shared_ptr<const internal::TextData> m_form; // format, alignment; no characters
};

} // namespace qv::draw
