// A layers probe: compiled with the flags a source of one library gets, it tells whether such a
// source can include the header LAYERS_PROBE_HEADER names (the cases: CMakeLists.txt here).
#include LAYERS_PROBE_HEADER
