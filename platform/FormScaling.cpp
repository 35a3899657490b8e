/*
 * Fits a form's layout to the resolution and font of the screen it is shown on. scaleForm first
 * scales the font by the ratio of the two resolutions, then measures the digit "0" in that font
 * and scales the controls by measured over stored text height. Both stored values are updated, so
 * another call with the same resolution and measurements scales nothing again.
 */
#include "FormScaling.h"

#include "TEdit.h"
#include "TImage.h"
#include "TLabel.h"

#include <cstdint>

namespace {

// An edit's frame and inner margins, above and below its text together.
constexpr int kEditFrameHeight = 8;

void scaleBounds(TControl& control, int numerator, int denominator)
{
    control.Left = mulDiv(control.Left, numerator, denominator);
    control.Top = mulDiv(control.Top, numerator, denominator);
    control.Width = mulDiv(control.Width, numerator, denominator);
    control.Height = mulDiv(control.Height, numerator, denominator);
}

// A label fits its caption; an edit is as high as a line of its text.
void fitToText(TControl& control, const TFont& font, int textHeight, const TextMeasure& measure)
{
    // A label with AutoSize off matches neither branch and keeps its scaled bounds.
    if (auto* label = dynamic_cast<TLabel*>(&control); label && label->AutoSize) {
        TextExtent caption = measure(font, label->Caption.get());
        label->Width = caption.width;
        label->Height = caption.height;
    } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
        edit->Height = textHeight + kEditFrameHeight;
    }
}

} // namespace

int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return number;
    // The product is formed in 64 bits because two large int factors would overflow 32.
    std::int64_t product = std::int64_t{number} * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    // Division truncates toward zero, so half the divisor is added to the magnitude and the sign
    // put back: -11 * 120 / 96 gives -((1320 + 48) / 96) = -14.
    std::int64_t half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

void scaleForm(TForm& form, int pixelsPerInch, const TextMeasure& measure)
{
    if (pixelsPerInch > 0 && form.PixelsPerInch > 0 && pixelsPerInch != form.PixelsPerInch) {
        form.Font.Height = mulDiv(form.Font.Height, pixelsPerInch, form.PixelsPerInch);
        form.PixelsPerInch = pixelsPerInch;
    }
    const int textHeight = measure(form.Font, "0").height;
    const bool rescale = textHeight > 0 && form.TextHeight > 0 && textHeight != form.TextHeight;
    for (TControl* control : form.Controls()) {
        if (rescale) {
            // Going from text height 13 to 16, a width of 75 becomes (1200 + 6) / 13 = 92. Fitting
            // to the text comes second because it overwrites scaled sizes.
            scaleBounds(*control, textHeight, form.TextHeight);
            fitToText(*control, form.Font, textHeight, measure);
        }
        // A picture is never scaled: it keeps its own size at every resolution.
        if (auto* image = dynamic_cast<TImage*>(control); image && image->AutoSize && image->Picture.width > 0) {
            image->Width = image->Picture.width;
            image->Height = image->Picture.height;
        }
    }
    // Updated after the loop, since each control is scaled by the old value.
    if (rescale)
        form.TextHeight = textHeight;
}
