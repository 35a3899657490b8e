// SPDX-License-Identifier: MIT
#include "FormScaling.h"

#include "MulDiv.h"
#include "TForm.h"

void scaleForm(TForm& form, int pixelsPerInch, const TextMeasure& measure)
{
    if (pixelsPerInch > 0 && form.PixelsPerInch > 0 && pixelsPerInch != form.PixelsPerInch) {
        form.Font.Height = mulDiv(form.Font.Height, pixelsPerInch, form.PixelsPerInch);
        form.PixelsPerInch = pixelsPerInch;
    }
    const int textHeight = measure(form.Font, "0").height;
    const bool rescale = textHeight > 0 && form.TextHeight > 0 && textHeight != form.TextHeight;
    const FitContext context { form.Font, textHeight, form.TextHeight, rescale, measure };
    for (TControl* control : form.Controls())
        control->fitToScreen(context);
    if (rescale && textHeight > form.TextHeight)
        form.ClientGrowth = { textHeight, form.TextHeight };
    if (rescale)
        form.TextHeight = textHeight;
}
