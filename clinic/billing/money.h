// SPDX-License-Identifier: MIT
// Prices, fees and totals: typed or stored as text, computed in whole cents.
#pragma once

#include <QString>
#include <QStringView>

namespace Money {

using Cents = qint64;

// Every price, fee and total of a bill stays below one million yuan.
inline constexpr Cents kBillLimit = 100'000'000;
// The largest amount a stored text is read to the cent: fifteen whole digits.
inline constexpr Cents kStoredLimit = 100'000'000'000'000'000;

enum class AmountProblem { None, Empty, NotAnAmount, Negative, TooLarge };

struct Amount {
    Cents cents = 0;
    AmountProblem problem = AmountProblem::None;
    bool ok() const { return problem == AmountProblem::None; }
};

// Reads a text as one non-negative amount, half a cent rounded up. Read as what they mean:
// blanks around it, full-width digits and point, a leading ￥ or ¥, a trailing 元, thousands
// separated by commas ("1,200"), an exponent ("1e2"). Anything else is no amount ("12,5",
// "0.1+0.2", "TRUE"); a minus sign makes it negative; limit and above is too large.
Amount ReadAmount(QStringView text, Cents limit = kBillLimit);

// Plain decimal text to the cent, without trailing zeros: 1250 gives "12.5", 300 gives "3".
QString AmountText(Cents cents);

// Why the text typed or stored in the named field is refused, for a message.
QString RefusalText(QStringView field, QStringView text, AmountProblem problem,
                    Cents limit = kBillLimit);

// The caption of the desk's billed-total label.
QString TotalLabelText(Cents billedSum);
// Its caption while nothing is billed.
QString NothingBilledLabelText();

} // namespace Money
