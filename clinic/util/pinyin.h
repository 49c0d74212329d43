// SPDX-License-Identifier: MIT
// Pinyin initials: the search key of medicine and template names.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Walks GBK bytes: a lead byte 0x81..0xFE takes the next byte with it and gives the initial
// of that character's first reading (nothing for symbols); a cut-short lead byte gives
// nothing; ASCII digits and letters are kept, letters lower-cased; everything else is dropped.
QByteArray PinyinInitialsOfGbk(QByteArrayView gbk);

// The same key for a text, taken over its GBK form.
QString PinyinInitials(QStringView text);
