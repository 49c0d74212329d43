// SPDX-License-Identifier: MIT
// Why a file or folder could not be written, in words for the user.
#pragma once

#include <QString>

// The cause behind an errno value of a failed create, write, rename or folder creation:
// "磁盘空间不足", "没有写入权限", ...; a cause without words of its own gives its number.
QString WriteErrorText(int error);
