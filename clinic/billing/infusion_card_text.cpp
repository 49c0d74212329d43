// SPDX-License-Identifier: MIT
// The infusion and injection card text.
#include "clinic/billing/infusion_card_text.h"

#include "clinic/billing/prescription_text.h"

#include <array>

namespace InfusionCardText {

namespace {

constexpr std::array<QStringView, 3> InjectedRoutes = {u"静脉滴注", u"静脉推注", u"肌肉注射"};

bool namesInjectedRoute(QStringView usageLine) {
    for (const QStringView route : InjectedRoutes) {
        if (usageLine.contains(route))
            return true;
    }
    return false;
}

} // namespace

QString FromPrescription(QStringView prescriptionText) {
    QString card;
    QString pending;
    // Lines gather in pending, each with its line break restored, until one carries the usage
    // mark. The whole block joins the card only if that line names one of the three injected
    // routes. Lines after the last usage line are dropped.
    for (const QStringView line : prescriptionText.tokenize(PrescriptionText::LineBreak)) {
        pending += line;
        pending += PrescriptionText::LineBreak;
        if (!line.contains(PrescriptionText::UsageMark))
            continue;
        if (namesInjectedRoute(line))
            card += pending;
        pending.clear();
    }
    return card;
}

} // namespace InfusionCardText
