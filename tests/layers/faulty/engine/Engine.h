#pragma once

#include "core/Good.h"
