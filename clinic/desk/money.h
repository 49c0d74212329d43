// SPDX-License-Identifier: MIT
// Prices, amounts and totals: held as text, computed in single precision.
#pragma once

#include <QString>
#include <QStringView>

namespace Money {

// The leading number of a text, as the C runtime's atof reads it: white space skipped, an optional
// sign, digits with an optional decimal point and an optional exponent; the rest is ignored
// ("12元" gives 12). Empty text, text without a leading number, or a value outside the
// single-precision range gives 0.
float TextToSingle(QStringView text);

// Rounds half away from zero to two decimals, on the value's shortest decimal text, so that
// what reads 2.675 becomes 2.68 although its binary value lies just below.
float RoundToCents(float value);

// The shortest plain decimal text that reads back as the same single-precision value,
// without exponent and trailing zeros: 3, 12.5, 0.35.
QString SingleToText(float value);

// The text of a value rounded to two decimals: "12.50" gives 12.5, "3" gives 3.
QString RoundedText(float value);

// A billed total as the label, the stored 总价 and the printout write it: the single-precision
// sum of amounts that each hold whole cents, written to the cent, so the rounding noise of the
// sum never shows (0.08 + 2.5 + 0.12 is 2.7, not 2.6999998).
QString TotalText(float billedSum);

// The caption of the desk's billed-total label.
QString TotalLabelText(float billedSum);
// Its caption while nothing is billed.
QString NothingBilledLabelText();

// The grand total: drug fee plus the other-fees text, rounded to two decimals, as text.
QString GrandTotalText(float drugFee, QStringView otherFeesText);

} // namespace Money
