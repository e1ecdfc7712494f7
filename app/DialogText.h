// A text of the bilingual table as a QString.
#pragma once

#include <QString>

#include "controls/QtText.h"
#include "platform/Texts.h"

inline QString DlgText(kx::TextId id, int language) { return kx::QStringFromCp1251(kx::Text(id, language)); }
