#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/rounded_card.h"

namespace {

// A clickable card is a push button: its caption is its name, "press" clicks it.
class CardAccessible : public QAccessibleWidget {
 public:
  explicit CardAccessible(RoundedCard* card) : QAccessibleWidget(card, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked()"));
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) Q_EMIT static_cast<RoundedCard*>(widget())->clicked();
  }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
  if (auto* card = qobject_cast<RoundedCard*>(object)) {
    return card->isClickable() ? new CardAccessible(card) : new QAccessibleWidget(card, QAccessible::Pane);
  }
  if (auto* row = qobject_cast<ResultRow*>(object)) return new QAccessibleWidget(row, QAccessible::ListItem);
  if (auto* list = qobject_cast<PlateList*>(object)) return new QAccessibleWidget(list, QAccessible::List);
  return nullptr;
}

}  // namespace

namespace {
std::function<void(QObject*)>& announcementListener() {
  static std::function<void(QObject*)> listener;
  return listener;
}
}  // namespace

void Announce(QObject* source) {
  if (!source) return;
  if (announcementListener()) announcementListener()(source);
  QAccessibleEvent alert(source, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void SetAnnouncementListener(std::function<void(QObject*)> listener) {
  announcementListener() = std::move(listener);
}

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&factory);
}
