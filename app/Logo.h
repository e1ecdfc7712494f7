// The program's logo, drawn here: a graticule with a surveyed point, the
// program's name and a subtitle in the language (1 English, otherwise
// Bulgarian). One square picture of `size` pixels per language.
#pragma once

#include <QPixmap>

QPixmap DrawProgramLogo(int language, int size);
