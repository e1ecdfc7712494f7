#include "formats/TransformCallbacks.h"
