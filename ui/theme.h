#pragma once

class QApplication;

// Fusion with a dark palette, the interface font, and the plate face registered
// under the family name "Tarnwick". Call once after QApplication exists.
void ApplyDarkTheme(QApplication& app);
