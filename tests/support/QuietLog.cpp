// Tests read the log through LogCapture; the console stays quiet so failures stand out.
#include "platform/Log.h"

namespace {
const bool quiet = (Log::Init({}, false), true);
}
