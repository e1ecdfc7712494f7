#include "engine/Zone1970Areas.h"

const Zone1970Area* FindZone1970Area(int) { return nullptr; }
