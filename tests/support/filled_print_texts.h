// SPDX-License-Identifier: MIT
// The texts of a filled prescription desk as printing takes them: a cold with two entries,
// one of them an infusion.
#pragma once

#include "clinic/desk/prescription_layout.h"

namespace PrintFixture {

inline DeskPrintTexts filledDesk() {
    DeskPrintTexts desk;
    desk.number = QStringLiteral("编号：20260370012");
    desk.clinicName = QStringLiteral("康华社区卫生服务中心");
    desk.title = QStringLiteral("处   方   笺");
    desk.name = QStringLiteral("张三");
    desk.sex = QStringLiteral("男");
    desk.age = QStringLiteral("35");
    desk.department = QStringLiteral("内科");
    desk.address = QStringLiteral("东街1号");
    desk.phone = QStringLiteral("13800000000");
    desk.diagnosis = QStringLiteral("感冒");
    desk.allergy = QStringLiteral("未发现");
    desk.date = QStringLiteral("2026-03-07");
    desk.complaint = QStringLiteral("发热两天，咳嗽");
    desk.prescription =
        QStringLiteral("阿莫西林胶囊 0.25g×24粒\r\n   用法：口服 一次2粒 一日3次\r\n\r\n"
                       "葡萄糖注射液 250ml\r\n   用法：静脉滴注 每日一次\r\n\r\n");
    desk.cardText = QStringLiteral("葡萄糖注射液 250ml\r\n   用法：静脉滴注 每日一次\r\n");
    desk.doctor = QStringLiteral("李医生");
    desk.dispenser = QStringLiteral("王药师");
    desk.checker = QStringLiteral("王药师");
    desk.drugFee = QStringLiteral("12.5");
    desk.otherFees = QStringLiteral("3");
    desk.total = QStringLiteral("15.5");
    return desk;
}

} // namespace PrintFixture
