#pragma once

#include <QPixmap>

#include "service/plate_data.h"

// The three source icons (DVLA 32 x 16, eBay 39 x 16, trader 32 x 17), loaded
// once on first use; an empty pixmap for no icon.
const QPixmap& SourcePixmap(SourceIcon icon);
