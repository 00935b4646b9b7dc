#pragma once
// The graphics base's drawing unit: painter, paths, text, geometry, colours and bitmaps.

#include "Base/QuorBitmaps.h"
#include "Base/QuorColors.h"
#include "Base/QuorGeometry.h"
#include "Base/QuorPainter.h"
#include "Base/QuorPainterPath.h"
#include "Base/QuorPlatformCalls.h"
#include "Base/QuorText.h"
