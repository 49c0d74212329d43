// SPDX-License-Identifier: MIT
// Why a file or folder could not be written, in words for the user.
#pragma once

#include <QString>

// The cause behind an errno value of a failed write, rename or folder creation.
QString WriteErrorText(int error);
