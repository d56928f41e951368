#pragma once
// For the start-up benchmark (bench/startup_bench.py): with VELTARA_STARTUP_PROBE
// set, the first paint of a window prints "startup-probe shown <ns>" (steady
// clock) to stderr. Without the variable nothing is installed.
class QWidget;

namespace veltara::app {

void InstallStartupProbe(QWidget* window);

}  // namespace veltara::app
