#pragma once

class OvlinApp;

// The one application object of the benchmark run, started on first use as the program starts
// it (fonts registered, launch finished) and gone while the QApplication still exists. The
// benchmarks that open windows the application's way share it: a second one would register the
// fonts and the open-window bookkeeping twice.
OvlinApp& runningApplication();
