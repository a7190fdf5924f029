// The fuzz targets run millions of inputs: the console log stays off so that libFuzzer's own
// report is what a failing run shows.
#include "platform/Log.h"

namespace {
const bool quiet = (Log::Init({}, false), true);
}
