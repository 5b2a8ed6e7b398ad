#pragma once

// Everything in the core maths layer in one include.

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Mathf.h"
#include "core/Quat.h"
#include "core/Vec.h"
