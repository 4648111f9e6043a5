#pragma once

// Installs catalogues without reading the files, for tests and fuzz targets
// that need small fixed catalogues. The run itself loads them from disk.

#include "triggers/catalogue.h"

namespace w3x {

void setCatalogues(TriggerCatalogue for132, TriggerCatalogue for126);

}  // namespace w3x
