#pragma once
// The graphics base: primitives and their host, painter, paths, text, geometry, colours, bitmaps, drag
// objects, forms and pop-ups, deferred deletion.

#include "Base/QuorBitmaps.h"
#include "Base/QuorColors.h"
#include "Base/QuorDeleteManager.h"
#include "Base/QuorDragDrop.h"
#include "Base/QuorEffects.h"
#include "Base/QuorForms.h"
#include "Base/QuorGeometry.h"
#include "Base/QuorGraphicControl.h"
#include "Base/QuorGraphicPrimitive.h"
#include "Base/QuorMessageLoop.h"
#include "Base/QuorPainter.h"
#include "Base/QuorPainterPath.h"
#include "Base/QuorPalette.h"
#include "Base/QuorPlatformCalls.h"
#include "Base/QuorText.h"
