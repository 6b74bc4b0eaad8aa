#include "core/Good.h"
#include "engine/Engine.h"
#include <vector>
