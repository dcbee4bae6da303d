#pragma once

// Points the print system at the private CUPS daemon of scripts/test-services.sh (its queue "QembraPdf" writes each
// job as a PDF into ~/PDF); false when that daemon is not running, and the printing test then skips.
bool useTestCups();
