#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <memory>

#include "app/tform1.h"
#include "search/history.h"
#include "service/http_client.h"
#include "tests/support/controls.h"
#include "tests/support/fake_service.h"
#include "tests/support/form_access.h"
#include "tests/support/refused_port.h"
#include "tests/support/test_platform.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/rounded_card.h"
#include "ui/spinner.h"

// A window against a fake service, shown on the offscreen platform with the
// start-up load finished.
class FormTest : public ::testing::Test {
 protected:
  // No exchange of the window may run on the UI thread: one that did would stop the test.
  FormTest() { SetNetworkForbiddenOnUiThread(true); }
  ~FormTest() override { SetNetworkForbiddenOnUiThread(false); }

  FakeService fake;
  TestPlatform platform;
  // A port that refuses connections while the test runs, for windows offline.
  RefusedPort refused;
  std::unique_ptr<TForm1> form;

  static QByteArray AgeList(int rows, const QByteArray& attrs = "current_index=\"4\" list_item_index=\"5\"") {
    QByteArray doc = "<ages " + attrs + ">";
    for (int i = 0; i < rows; ++i)
      doc += "<age label=\"Age row " + QByteArray::number(i) + "\" code=\"" + QByteArray::number(i) + "\"/>";
    return doc + "</ages>";
  }

  // Saved searches for the window to read when it is made, newest first, each
  // "WORD|budget|accuracy|maxage"; written before Start().
  void WriteSearchHistory(const QStringList& entries) {
    QByteArray ini = "[SearchHistory]\nCount=" + QByteArray::number(entries.size()) + "\n";
    for (qsizetype i = 0; i < entries.size(); ++i)
      ini += "Word" + QByteArray::number(i) + "=" + entries[i].toUtf8() + "\n";
    QFile f(QDir(platform.docs.path()).filePath(SearchHistoryFileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
  }

  void Start(double timeoutScale = 1.0) {
    // The start-up load asks for the category tree too; an empty one unless a test says otherwise.
    if (!fake.hasScript("getcats.php")) fake.script("getcats.php", {200, "<cats/>"});
    form = std::make_unique<TForm1>(platform.make(fake.baseUrl(), timeoutScale));
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
  }

  // A window that has the keyboard, as one the user works in.
  void StartActive(double timeoutScale = 1.0) {
    Start(timeoutScale);
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // A key pressed where the keyboard is.
  void Key(int key, Qt::KeyboardModifiers mods = {}) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
  }

  // The one control of the window named `name` (object or accessible name).
  template <typename T = QWidget>
  T* Find(const char* name) {
    return Control<T>(form.get(), name);
  }

  void Click(QWidget* w) { ClickOn(w); }

  // A click into the word field (which empties it) and the word typed in.
  void TypeWord(const QString& word) {
    QLineEdit* field = Find<QLineEdit>("searchword");
    ASSERT_NE(field, nullptr);
    ClickOn(field);
    QTest::keyClicks(field, word);
  }

  // The word typed and SEARCH pressed, as a user searches.
  void SearchByHand(const QString& word) {
    TypeWord(word);
    Click(Find("SearchButtonCard"));
  }
};
