// SPDX-License-Identifier: MIT
#include "clinic/billing/catalogue_price.h"

CataloguePrice CataloguePrice::Read(QStringView price, QStringView category) {
    const Money::Amount amount = Money::ReadAmount(price);
    if (amount.ok())
        return {amount.cents, Money::AmountText(amount.cents), {}};
    // An empty price is accepted only for a category containing 用法, as zero cents with no text.
    // Any other unreadable price gets a refusal naming 单价.
    if (amount.problem == Money::AmountProblem::Empty && category.contains(u"用法"))
        return {};
    return {0, {}, Money::RefusalText(u"单价", price, amount.problem)};
}
