// The one unit of each folder's precompiled-header library (qembra_precompile): CMake reuses only a header that a
// target with a source built.
