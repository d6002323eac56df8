#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/tform1.h"
#include "app/widgets.h"
#include "search/plate_list.h"
#include "search/result_row.h"
#include "tests/support/fake_service.h"
#include "tests/support/test_platform.h"

// A window against a fake service, shown on the offscreen platform with the
// start-up load finished.
class FormTest : public ::testing::Test {
 protected:
  FakeService fake;
  TestPlatform platform;
  std::unique_ptr<TForm1> form;

  static QByteArray AgeList(int rows, const QByteArray& attrs = "current_index=\"4\" list_item_index=\"5\"") {
    QByteArray doc = "<ages " + attrs + ">";
    for (int i = 0; i < rows; ++i) doc += "<age label=\"Age row " + QByteArray::number(i) + "\" code=\"" + QByteArray::number(i) + "\"/>";
    return doc + "</ages>";
  }

  void Start(double timeoutScale = 1.0) {
    form = std::make_unique<TForm1>(platform.make(fake.baseUrl(), timeoutScale));
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
  }

  template <typename T = QWidget>
  T* Find(const char* name) {
    return form->findChild<T*>(QLatin1String(name));
  }

  void Click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }

  void TypeWord(const QString& word) {
    form->searchword->clear();
    form->searchword->setText(word);
  }
};
