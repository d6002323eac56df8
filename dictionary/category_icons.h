#pragma once

#include <QIcon>

// The category icon at `index` (0 Animals … 13 Vehicles, in the order of the
// icon keys), 14 x 14; a null icon for an index outside the set.
QIcon CategoryIcon(int index);
