#include "dictionary/dictionary_page.h"

#include "ui/page_host.h"

DictionaryPage::DictionaryPage(PageHost& host) : host_(host) {
  setObjectName(QStringLiteral("Dictionary"));
}

void DictionaryPage::ApplyLayout(double) {}
