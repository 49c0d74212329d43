// SPDX-License-Identifier: MIT
// The infusion and injection card text, derived from the prescription text.
#pragma once

#include <QString>
#include <QStringView>

namespace InfusionCardText {

// Every entry whose usage line names "静脉滴注", "静脉推注" or "肌肉注射": the lines since the
// previous usage line up to and including its own, each followed by CR LF. Lines after the
// last usage line are dropped.
QString FromPrescription(QStringView prescriptionText);

} // namespace InfusionCardText
