#pragma once

#include <functional>

// Makes the product's own widgets speak to assistive technology: card buttons
// as buttons that can be pressed, plate lists as lists and their rows as items
// with a readable text. Safe to call more than once.
void InstallAccessibility();

class QObject;

// Tells assistive technology that `source` (a label) has something to say now,
// as an alert: the wait overlay's caption, for one.
void Announce(QObject* source);
// Something that wants to hear every announcement too (the tests listen here);
// an empty function stops listening.
void SetAnnouncementListener(std::function<void(QObject* source)> listener);
