// Kelvadi's context menus opened by right clicks on a header and on a cell, each command clicked where the
// menu shows it.

#include "JourneySupport.h"

using namespace QuorJourney;

namespace {

} // namespace
