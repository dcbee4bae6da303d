// The heavy headers that nearly every unit of the program, its tests and benchmarks includes, and that change only
// with the system's packages: precompiled once per folder (qembra_precompile). A Qt module is here where the target
// links it, which puts its headers on the include path. No header of the project's own is here: a change to it
// would rebuild everything. Units still include what they use, so that they build without this header too.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <QtCore>
#if __has_include(<QtGui>)
#include <QtGui>
#endif
#if __has_include(<QtWidgets>)
#include <QtWidgets>
#endif
#if __has_include(<QtConcurrent>)
#include <QtConcurrent>
#endif
#if __has_include(<QtNetwork>)
#include <QtNetwork>
#endif
#if __has_include(<QtPrintSupport>)
#include <QtPrintSupport>
#endif
#if __has_include(<QtPdf>)
#include <QtPdf>
#endif
#if __has_include(<QtTest>)
#include <QtTest>
#endif
