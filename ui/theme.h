#pragma once

class QApplication;

// Fusion with a dark palette and the interface font. Call once after QApplication
// exists. (The plate face is registered when the first plate row is made.)
void ApplyDarkTheme(QApplication& app);
